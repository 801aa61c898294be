#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent>

#include <exception>
#include <functional>
#include <utility>

namespace lindrel {

// Runs `work` on a pool thread and hands its result to `done` on the thread of `context`,
// unless `context` is gone by then. `work` must not touch widgets. An exception that escapes
// `work` reaches `failed` with a text for the user, on the same thread as `done`.
template <typename Result>
void runInBackground(QObject* context, std::function<Result()> work,
                     std::function<void(Result)> done, std::function<void(QString)> failed)
{
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done), failed = std::move(failed)] {
                         watcher->deleteLater();
                         Result result;
                         try {
                             result = watcher->result();
                         } catch (const std::exception& e) {
                             return failed(QString::fromLocal8Bit(e.what()));
                         } catch (...) {
                             return failed(QStringLiteral("Unexpected failure"));
                         }
                         done(std::move(result));
                     });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace lindrel
