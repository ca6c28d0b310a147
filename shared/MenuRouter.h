#pragma once

class Menu;
class MenuItem;

// Carries chosen commands of the shared bar to their handlers, and enables the items before the
// user reaches the bar.
namespace MenuRouter {

// The enabling pass, run before a menu opens and before a shortcut acts: each item takes its
// auto-enable flag (the top-level menus and the "Format" submenu titles stay usable), then the
// application's and the frontmost window's enabling handlers enable the items they serve.
void enableItems(Menu &bar);
void enableItems();

// A chosen command: the frontmost window's handler for the item, then the application's, then
// the item's standard behaviour; a handler returning Routing::Stop (true) ends it there.
void route(const MenuItem &item);

// What an item does when no handler handled it: the focused text field's own cut, copy, paste
// and select-all for the Edit items, quitting for the quit item, nothing for the others.
void standardBehaviour(const MenuItem &item);

} // namespace MenuRouter
