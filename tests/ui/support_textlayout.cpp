// The screenshot command's text layout check, compiled into the UI tests as it is into the command.
#include "../../tools/screenshots/TextLayout.cpp"
