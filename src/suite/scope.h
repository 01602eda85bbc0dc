#pragma once

#include <utility>

namespace suite {

/// Runs a function when the scope ends, on every path.
template <class Function>
class [[nodiscard]] Finally {
public:
    explicit Finally(Function function) : m_function(std::move(function)) {}
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;
    ~Finally() { m_function(); }

private:
    Function m_function;
};

/// Gives a variable, plain or atomic, another value until the scope ends.
template <class Variable, class Value>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(Variable& variable, Value value) : m_variable(variable), m_former(variable)
    {
        variable = std::move(value);
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { m_variable = std::move(m_former); }

private:
    Variable& m_variable;
    Value m_former;
};

/// Writes a result that the caller may not want.
template <class T, class Value>
void SetIfGiven(T* output, Value&& value)
{
    if (output)
        *output = std::forward<Value>(value);
}

} // namespace suite
