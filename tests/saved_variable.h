// SPDX-License-Identifier: MIT
// An environment variable a test changes, put back as it was when the test ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class SavedVariable
{
public:
    explicit SavedVariable(const char *name) : m_name(name)
    {
        if (const char *value = std::getenv(name))
            m_value = value;
    }
    ~SavedVariable() { Set(m_value); }

    void Set(const std::optional<std::string> &value) const
    {
        if (value)
            ::setenv(m_name, value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char *m_name;
    std::optional<std::string> m_value;
};
