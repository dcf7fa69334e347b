#pragma once

// A test's fixture rows written straight on the program's connection: they
// stand for data that was there before the test, not for an operation of the
// program, so the write check lets them through while a Seeding lasts. Only
// tests hold one; the program never can.
namespace testwrites {

inline int seedingDepth = 0;

class Seeding {
public:
    Seeding() { ++seedingDepth; }
    ~Seeding() { --seedingDepth; }
    Seeding(const Seeding&) = delete;
    Seeding& operator=(const Seeding&) = delete;
};

// Runs write as a fixture's seeding.
template <typename Write>
void seed(Write&& write)
{
    const Seeding seeding;
    write();
}

} // namespace testwrites
