#pragma once

namespace winui {

// Registers, once, the classes of the controls dialog templates may name
// (date pickers, progress bars, tree views, tabs, rich edits), before the
// first window made from a template.
void LoadControlClasses();

}  // namespace winui
