/*
 * Test doubles for the log and the status window: each call becomes a text appended to a list, so
 * a test can compare both content and order. A mutex guards each list, because a runner delivers
 * lines from its own threads while the test reads. Calls() returns a copy, which stays unchanged
 * while more lines arrive.
 */
#pragma once
#include "convert/runner/LogSink.h"
#include "convert/runner/StatusSink.h"

#include <mutex>
#include <string>
#include <vector>

// Sinks that record every call, in order, as "add:<text>", "clear" and "write:<text>".
class FakeLogSink : public fw::LogSink {
public:
    void AddLog(const wxString& message) override { Record("add:" + message); }
    void Clear() override { Record("clear"); }

    std::vector<wxString> Calls() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }

protected:
    void Record(const wxString& call)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(call);
    }

private:
    mutable std::mutex m_lock;
    std::vector<wxString> m_calls;
};

class FakeStatusSink : public fw::StatusSink {
public:
    void WriteText(const wxString& text) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back("write:" + text);
    }

    std::vector<wxString> Calls() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }

private:
    mutable std::mutex m_lock;
    std::vector<wxString> m_calls;
};
