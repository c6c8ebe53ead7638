/*
 * Start publishes the two content assets through statics, which the level lookups read without an
 * instance; until it has run, HasLevel is false for every number and GetLevel returns an empty
 * template.
 */
#include "core/data.h"

#include "platform/engine.h"

namespace aha {

Data* DataGane::_dataSta = nullptr;
MstItems* DataGane::_dataStringSta = nullptr;

const MstItemEntity& MstItems::Row(int index) const {
    static const MstItemEntity empty;
    if (index < 0 || index >= static_cast<int>(Entities.size())) {
        LogWarning("level texts: no row " + std::to_string(index));
        return empty;
    }
    return Entities[index];
}

void DataGane::Start() {
    _dataSta = _data;
    _dataStringSta = dataString;
}

bool DataGane::HasLevel(int level) {
    // Testing the range first keeps the index valid: a list of 37 entries admits levels 1 to 36.
    return _dataSta && level >= 1 && level < static_cast<int>(_dataSta->LevelList.size()) &&
           _dataSta->LevelList[level].proto != nullptr;
}

Template DataGane::GetLevel(int level) {
    if (!HasLevel(level)) {
        LogError("level " + std::to_string(level) + " is not available yet");
        return {};
    }
    return _dataSta->LevelList[level];
}

}  // namespace aha
