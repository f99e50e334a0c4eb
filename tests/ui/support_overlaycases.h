#pragma once

// Pages put over other pages while those wait for a key: the power key's shutdown choice over a
// question, and a confirmation of the choice over the choice. Each case opens a page, brings it
// to a state with its first keys, then presses the keys under test; only the page in front may
// act on them, so the stack ends as the case says and nothing is asked of the receiver.

#include "TestSupport.h"

#include <memory>

class PanelHarness;

// The columns and rows of the cases, for a test's _data function.
void addOverlayCases();

// Plays the current row: pushes its page (if any), presses its first keys, starts `writes`,
// presses the keys under test and checks the stack's pages and that no setting or action was
// written.
void playOverlayCase(PanelHarness &panel, std::unique_ptr<TestSupport::WriteRecorder> &writes);
