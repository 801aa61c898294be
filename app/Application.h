#pragma once

class QApplication;

namespace lindrel {

// Names the application, gives it its icon and its font.
void setUpApplication(QApplication& app);

} // namespace lindrel
