// An action that runs a callable: how hosts bind lambdas (and the Python module bound
// callables) to a control without writing an IActionNotify of their own.
#pragma once

#include "framework/EventInterfaces.h"

#include <functional>
#include <utility>

namespace TNC {

class FunctorAction : public IActionNotify {
public:
    explicit FunctorAction(std::function<int()> callable) : m_callable(std::move(callable)) {}

    // An empty callable does nothing.
    int DoAction() override { return m_callable ? m_callable() : 0; }

private:
    std::function<int()> m_callable;
};

}  // namespace TNC
