#pragma once

// Makes the control of a design kind known only at run time; each kind is one row of the
// factory's table, beside the kind's setter table in DesignApply.

#include "platform/model/DesignRecord.h"

class Control;
class Window;

namespace ControlFactory {

// A new control of that kind in the window, not yet adopted; nullptr for the window kind.
Control *make(DesignKind kind, Window &window);

} // namespace ControlFactory
