#pragma once

// Failure lines that come back on every try: the accelerometer driver's bus transfers on a desktop,
// where the board's devices are absent by design, would bury every other line. There each distinct
// line is printed the first time only, with a note that it repeats; the board prints every one.
// (The twice-a-second readings have their own rule in both builds: FailedReadings.h.)

#include <set>
#include <string>

class RepeatedLines
{
public:
    static constexpr const char *Note = " (repeats; printed once on a desktop build)\r\n";

    explicit RepeatedLines(bool printOnce) : m_printOnce(printOnce) {}

    void setPrintOnce(bool once) { m_printOnce = once; }

    // What to print for `line` now: the line itself when every line is printed; otherwise the line
    // and the note the first time, and nothing after that.
    std::string textFor(const std::string &line)
    {
        if (!m_printOnce)
            return line;
        if (!m_seen.insert(line).second)
            return std::string();
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text + Note;
    }

private:
    bool m_printOnce;
    std::set<std::string> m_seen;
};
