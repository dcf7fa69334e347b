#pragma once

// The careless and hostile texts a walk types into boxes, pastes, and gives
// to input boxes: Italian numbers and their look-alikes, numbers too large,
// dates that do not exist, quotes and SQL, texts longer than any column,
// line breaks, and letters the print fonts cannot show.

#include <QString>
#include <vector>

namespace explorer {

struct HostileInput {
    const char* what;   // names it in the steps printed
    QString text;
};

const std::vector<HostileInput>& hostileInputs();

} // namespace explorer
