#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// Keeps a test that opens a FIFO from hanging: when the test still runs after a few seconds,
// the FIFO's writing end is opened and closed again, so that a reader blocked in open() goes on
// (to an empty read) and the test fails instead of waiting forever.
class CFifoRescuer {
public:
    explicit CFifoRescuer(const QString& path)
        : m_baPath(QFile::encodeName(path)), m_thread([this] { Watch(); }) {}
    ~CFifoRescuer() {
        {
            const std::lock_guard lock(m_mutex);
            m_bDone = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    CFifoRescuer(const CFifoRescuer&) = delete;
    CFifoRescuer& operator=(const CFifoRescuer&) = delete;

private:
    void Watch() {
        using namespace std::chrono_literals;
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, 3s, [this] { return m_bDone; })) {
            return;
        }
        // Opening the writing end without blocking succeeds only while a reader waits.
        while (!m_wake.wait_for(lock, 10ms, [this] { return m_bDone; })) {
            const int fd = ::open(m_baPath.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    QByteArray m_baPath;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bDone = false;
    std::thread m_thread; // last: it starts once the members above are made
};
