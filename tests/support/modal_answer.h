#pragma once
// Answers a modal dialog from inside its own event loop: once a modal widget
// is shown, `answer` runs on it. A dialog still open well after its answer is
// closed with result 0, so that a wrong answer fails a test instead of hanging it.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

class TModalAnswer {
public:
    explicit TModalAnswer(std::function<void(QDialog&)> answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
    }
    bool Answered() const { return answered_; }

private:
    void tick()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (!answered_) {
            answered_ = true;
            answer_(*dialog);
        } else if (++ticksAfterAnswer_ > 400) {
            dialog->done(0);
        }
    }

    std::function<void(QDialog&)> answer_;
    QTimer timer_;
    bool answered_ = false;
    int ticksAfterAnswer_ = 0;
};
