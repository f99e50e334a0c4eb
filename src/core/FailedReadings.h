#pragma once

// A reading polled twice a second that can fail for hours (the accelerometer of a board without
// one). Its failure is said when readings start failing (with the lines of the failed transfer),
// again only when they fail in another way, and once more, with the number of failed readings,
// when they work again; not on every poll.

#include <string>
#include <utility>

class FailedReadings
{
public:
    // `message`: the reading's own failure line, without its line end ("read xyz error!!!").
    explicit FailedReadings(std::string message) : m_message(std::move(message)) {}

    // What to print after a reading: `ok` says whether it worked; `cause` holds the lines its
    // failed transfer printed (ignored when it worked).
    std::string textFor(bool ok, const std::string &cause)
    {
        if (!ok) {
            const bool sayIt = m_failed == 0 || cause != m_cause;
            ++m_failed;
            if (!sayIt)
                return std::string();
            m_cause = cause;
            return cause + m_message + "\r\n";
        }
        if (m_failed == 0)
            return std::string();
        const unsigned long long failed = m_failed;
        reset();
        return m_message + " (" + std::to_string(failed) + (failed == 1 ? " failed reading" : " failed readings")
               + "; reads work again)\r\n";
    }

    // Forgets a run of failures without saying anything (a driver started afresh).
    void reset()
    {
        m_failed = 0;
        m_cause.clear();
    }

private:
    std::string m_message;
    std::string m_cause;
    unsigned long long m_failed = 0;
};
