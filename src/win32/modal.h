#pragma once
// A window shown modally: the program's other windows wait, disabled, until
// it is hidden again.

namespace ui {

class Form;

// Shows the window centred and returns once it is hidden; the program's own
// loop runs meanwhile, so an armed task still fires on the dot. Windows usable
// over a modal one (the warning) stay usable.
void ShowModally(Form& window);

}  // namespace ui
