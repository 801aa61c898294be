#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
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

// Runs `work` on a pool thread; each Step it adds to its promise reaches `onStep` on the thread
// of `context`, in order, and `onDone` follows the last one. `work` must not touch widgets and
// should report its failures as steps rather than throw.
template <typename Step>
void runWithSteps(QObject* context, std::function<void(QPromise<Step>&)> work,
                  std::function<void(const Step&)> onStep, std::function<void()> onDone)
{
    auto* watcher = new QFutureWatcher<Step>(context);
    QObject::connect(watcher, &QFutureWatcherBase::resultsReadyAt, context,
                     [watcher, onStep = std::move(onStep)](int begin, int end) {
                         for (int i = begin; i < end; ++i)
                             onStep(watcher->resultAt(i));
                     });
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, onDone = std::move(onDone)] {
                         watcher->deleteLater();
                         onDone();
                     });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace lindrel
