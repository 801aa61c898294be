#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QtConcurrent>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace lindrel {

// The step of a job that reports none.
struct NoStep {};

// The one way the window runs work off the GUI thread.
//
// `work` runs on a pool thread and must not touch widgets; each step it reports reaches `onStep`
// on the thread of `context`, in order, and then its result reaches `onDone`. Whatever `work`
// throws is caught on its own thread and reaches `onFailed` as a text for the user instead of
// `onDone`. Nothing arrives once `context` is gone.
template <typename Step, typename Result>
void runJob(QObject* context,
            std::function<Result(const std::function<void(const Step&)>& report)> work,
            std::function<void(const Step&)> onStep, std::function<void(const Result&)> onDone,
            std::function<void(const QString&)> onFailed)
{
    // The job's end, handed from the pool thread to the thread of `context`. Qt's future orders
    // the two already; the lock makes the hand-over plain to anyone reading it, ThreadSanitizer
    // included, which cannot see inside Qt.
    struct Ending {
        std::mutex lock;
        std::optional<Result> result;
        QString failure;

        void set(std::optional<Result> value, QString why)
        {
            const std::lock_guard<std::mutex> held(lock);
            result = std::move(value);
            failure = std::move(why);
        }
    };
    auto ending = std::make_shared<Ending>();
    auto* watcher = new QFutureWatcher<Step>(context);
    QObject::connect(watcher, &QFutureWatcherBase::resultsReadyAt, context,
                     [watcher, onStep = std::move(onStep)](int begin, int end) {
                         for (int i = begin; i < end; ++i)
                             if (onStep)
                                 onStep(watcher->resultAt(i));
                     });
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, ending, onDone = std::move(onDone), onFailed = std::move(onFailed)] {
                         watcher->deleteLater();
                         std::unique_lock<std::mutex> held(ending->lock);
                         const std::optional<Result> result = std::move(ending->result);
                         const QString failure = ending->failure;
                         held.unlock();
                         if (result)
                             onDone(*result);
                         else
                             onFailed(failure);
                     });
    watcher->setFuture(QtConcurrent::run([work = std::move(work), ending](QPromise<Step>& promise) {
        try {
            ending->set(work([&promise](const Step& step) { promise.addResult(step); }), {});
        } catch (const std::exception& e) {
            ending->set(std::nullopt, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ending->set(std::nullopt, QStringLiteral("Непредвиденная ошибка: работа прервана."));
        }
    }));
}

} // namespace lindrel
