// A species record changed for one test and put back afterwards; used by the reinforce and
// reincarnation tests.
#pragma once

#include <functional>

#include "data/data_tables.h"

class SpeciesPatch {
public:
    SpeciesPatch(int species, const std::function<void(DollSpecies&)>& change)
        : record_(GetSpeciesRecord(static_cast<std::uint16_t>(species))), saved_(*record_) {
        if (change) change(*record_);
    }
    ~SpeciesPatch() { *record_ = saved_; }
    SpeciesPatch(const SpeciesPatch&) = delete;
    SpeciesPatch& operator=(const SpeciesPatch&) = delete;

private:
    DollSpecies* record_;
    DollSpecies saved_;
};
