#pragma once

#include <QTranslator>

namespace startup {

// What the process sets before its toolkit starts: everything the program
// writes (settings, locks, work files, PDFs) is for its user alone.
void prepareProcess();

// The program's look and language on the toolkit, once the application
// object exists: its style, names, icon and font, and the toolkit's own
// texts in Italian where the system has their translation, for as long as
// this object lives.
class ToolkitSetup {
public:
    ToolkitSetup();
    ToolkitSetup(const ToolkitSetup&) = delete;
    ToolkitSetup& operator=(const ToolkitSetup&) = delete;

private:
    QTranslator toolkitTexts_;
};

} // namespace startup
