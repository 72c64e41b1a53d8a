#pragma once
// Hands a call to the GUI thread and waits for its answer. Only the GUI thread
// touches widgets; a worker that needs a box or a dialog asks through here.

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace pellum::dialogs {

// No desktop application runs, or its event loop dropped the call before it ran.
class GuiThreadUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The running QApplication, or null (none yet, none any more, or only a console one).
QCoreApplication* gui_application();

// True on the thread of the running QApplication.
bool on_gui_thread();

namespace detail {

// Owned by the posted call alone: when the event loop drops the call unrun, the
// waiting thread is released with GuiThreadUnavailable instead of waiting forever.
template <class R>
class PendingCall {
public:
    explicit PendingCall(std::function<R()> task) : task_(std::move(task)) {}
    ~PendingCall() {
        if (!settled_)
            promise_.set_exception(std::make_exception_ptr(
                GuiThreadUnavailable("the desktop event loop ended before the call could run")));
    }
    PendingCall(const PendingCall&) = delete;
    PendingCall& operator=(const PendingCall&) = delete;

    std::future<R> future() { return promise_.get_future(); }
    void run() {
        settled_ = true;
        try {
            if constexpr (std::is_void_v<R>) {
                task_();
                promise_.set_value();
            } else {
                promise_.set_value(task_());
            }
        } catch (...) {
            promise_.set_exception(std::current_exception());
        }
    }

private:
    std::function<R()> task_;
    std::promise<R> promise_;
    bool settled_ = false;
};

}  // namespace detail

// Runs `task` on the GUI thread and returns its result: at once when called there,
// else posted to the GUI event loop while this thread waits, without a time limit.
// An exception of `task` reaches the caller; GuiThreadUnavailable when no
// QApplication runs or the call was dropped unrun.
template <class R>
R run_on_gui_thread(std::function<R()> task) {
    QCoreApplication* app = gui_application();
    if (!app) throw GuiThreadUnavailable("no desktop application is running");
    if (QThread::currentThread() == app->thread()) return task();
    auto call = std::make_shared<detail::PendingCall<R>>(std::move(task));
    auto answer = call->future();
    QMetaObject::invokeMethod(app, [call] { call->run(); }, Qt::QueuedConnection);
    call.reset();
    return answer.get();
}

}  // namespace pellum::dialogs
