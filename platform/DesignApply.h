#pragma once

// Applying design records: each entry sets its property as if the program had assigned it.
// The one path by which designs reach windows and controls (Window::applyDesign and
// Window::createControl come here).

#include "platform/model/DesignRecord.h"

class Control;
class Window;

namespace DesignApply {

// Decodes the record for the target's kind and applies it; throws DesignRecordError for a
// truncated record or a name the kind lacks, before anything is set.
void applyRecord(Window &window, QByteArrayView record);
void applyRecord(Control &control, QByteArrayView record);

void apply(Window &window, const QList<DesignEntry> &entries);
void apply(Control &control, const QList<DesignEntry> &entries);

} // namespace DesignApply
