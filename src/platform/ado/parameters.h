#pragma once

#include "platform/vb/variant.h"

#include <vector>

struct sqlite3_stmt;

namespace ado::detail {

// The values of a statement's parameters, the first for ?1.
using ParameterValues = std::vector<vb::Variant>;

// Binds values to the parameters of stmt for one run and clears them again
// when the run is over, so that no value stays behind in the statement cache.
// A statement whose parameters and values differ in number is refused with
// -2147217904.
class ParameterBinding {
public:
    ParameterBinding(sqlite3_stmt* stmt, const ParameterValues& values);
    ~ParameterBinding();
    ParameterBinding(const ParameterBinding&) = delete;
    ParameterBinding& operator=(const ParameterBinding&) = delete;

private:
    sqlite3_stmt* stmt_;
};

} // namespace ado::detail
