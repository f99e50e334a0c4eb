/*
 * Each setter writes through PanelHarness's static setChar() into the attached segments and
 * returns the same object, so calls chain and a later code for the same field replaces the earlier
 * one.
 */
#include "support_freshreceiver.h"

#include "support_panel.h"

FreshReceiver::FreshReceiver(PanelHarness &panel)
{
    PanelHarness::clearSegments();
    panel.clearQmlWarnings();
}

FreshReceiver &FreshReceiver::language(char code)
{
    PanelHarness::setChar(Layout::Language, code);
    return *this;
}

FreshReceiver &FreshReceiver::workMode(char code)
{
    PanelHarness::setChar(Layout::WorkMode, code);
    return *this;
}

FreshReceiver &FreshReceiver::dataLink(char code)
{
    PanelHarness::setChar(Layout::DataLink, code);
    return *this;
}
