#pragma once

namespace nexor::ui {

// Shows the hourglass while it lives; guards nest, and each gives back the cursor that was
// there before it, also when an error unwinds the scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace nexor::ui
