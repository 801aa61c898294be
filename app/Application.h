#pragma once

class QApplication;

namespace lindrel {

// Names the application, gives it its icon and its font; under a Russian locale Qt's own texts
// (dialogs, standard buttons) become Russian too.
void setUpApplication(QApplication& app);

} // namespace lindrel
