/*
 * Keeps the single table that the registration macros fill through static initialisers and that is
 * then searched by op name.
 */
#include "protocol/OpTable.h"

#include <cassert>

namespace roadside::protocol {

OpTable& OpTable::instance() {
    // Built on first use, so registrations can run in any order across files.
    static OpTable table;
    return table;
}

void OpTable::add(const std::string& name, OpHandler handler) {
    assert(!ops_.count(name) && "protocol op registered twice");
    ops_[name] = handler;
}

OpHandler OpTable::find(const std::string& name) const {
    auto it = ops_.find(name);
    return it == ops_.end() ? nullptr : it->second;
}

std::vector<std::string> OpTable::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : ops_)
        out.push_back(n);
    return out;
}

bool registerOp(const char* name, OpHandler handler) {
    OpTable::instance().add(name, handler);
    return true;
}

bool registerSetup(SetupHook hook) {
    OpTable::instance().addSetup(hook);
    return true;
}

} // namespace roadside::protocol
