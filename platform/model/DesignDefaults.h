#pragma once

// Designs written briefly: each kind has its usual values, and a design lists only what differs
// from them (always a control's Name and place, a window's size and title).
//
// A record is applied entry by entry in its order, so a brief design still yields every
// property in the order its window was first laid down. That order is named once per kind
// (DesignOrders.h) and shared by the designs laid down alike:
//
//   const WindowDesign FooDesign{
//       windowProperties(Order::window, {{"Width", 300}, {"Height", 200}, {"Title", "Foo"}}),
//       {controlDesign(Order::pushButton, {{"Name", "OK"}, {"Left", 10}, {"Top", 10},
//                                           {"Width", 80}, {"Height", 20}, {"Caption", "OK"}}),
//        controlDesign(Order::timer, {{"Period", 500}}, "Timer1")}};
//
// Both throw DesignRecordError when a change names a property the order lacks, or the order a
// property without a usual value that the changes leave out.

#include "platform/model/DesignOrders.h"
#include "platform/model/DesignRecord.h"

// The usual value of each property of a kind that has one.
const PropertyList &kindDefaults(DesignKind kind);

// The order's properties: `changes` where given, the kind's usual values elsewhere.
PropertyList briefProperties(const DesignOrder &order, const PropertyList &changes);

PropertyList windowProperties(const DesignOrder &order, const PropertyList &changes);
ControlDesign controlDesign(const DesignOrder &order, const PropertyList &changes,
                            const QString &name = {});
