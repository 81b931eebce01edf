#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

namespace ombrelix::ui {

// For bench/startup.sh, with OMBRELIX_EXIT_AFTER_FIRST_PAINT set: once the watched window has
// painted for the first time, prints the wall clock (microseconds since the epoch) on standard
// output and quits.
class FirstPaintExit final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Runs once the paint has been drawn and sent to the screen.
            QTimer::singleShot(0, this, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("first-paint %lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// Runs a piece of work once the watched window has painted for the first time, as soon as the
// event loop is free again.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QObject* parent, std::function<void()> work)
        : QObject(parent), m_work(std::move(work))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_work) {
            QTimer::singleShot(0, this, [work = std::move(m_work)] { work(); });
            m_work = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_work;
};

} // namespace ombrelix::ui
