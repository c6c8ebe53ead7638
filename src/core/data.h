// The level catalogue and the level-text table (content assets), and their holder.
#pragma once
#include <string>
#include <vector>

#include "platform/registry/classdb.h"

namespace aha {

struct TextLevel {
    static constexpr bool kIsRecord = true;
    std::string hint, textLevel, onCompleteText;
    bool isBlackText = true;
    static void Describe(ClassBuilder<TextLevel>& b) {
        b.field("hint", &TextLevel::hint).field("textLevel", &TextLevel::textLevel);
        b.field("onCompleteText", &TextLevel::onCompleteText).field("isBlackText", &TextLevel::isBlackText);
    }
};

class Data : public Asset {
  public:
    std::vector<Template> LevelList;       // entry n is level n; entry 0 is never used
    std::vector<TextLevel> TextLevelData;  // indexed like LevelList
    static void Describe(ClassBuilder<Data>& b) {
        b.field("LevelList", &Data::LevelList).field("TextLevelData", &Data::TextLevelData);
    }
};

struct MstItemEntity {
    static constexpr bool kIsRecord = true;
    int Level = 0;
    std::string game, hint, win;
    static void Describe(ClassBuilder<MstItemEntity>& b) {
        b.field("Level", &MstItemEntity::Level).field("game", &MstItemEntity::game);
        b.field("hint", &MstItemEntity::hint).field("win", &MstItemEntity::win);
    }
};

class MstItems : public Asset {
  public:
    std::vector<MstItemEntity> Entities;  // row 0 is level 1
    static void Describe(ClassBuilder<MstItems>& b) { b.field("Entities", &MstItems::Entities); }
    // The row of a level, or an empty row (with a log line) when the table has none.
    const MstItemEntity& Row(int index) const;
};

class DataGane : public Controller {
  public:
    Data* _data = nullptr;
    MstItems* dataString = nullptr;
    static Data* _dataSta;
    static MstItems* _dataStringSta;

    static void Describe(ClassBuilder<DataGane>& b) {
        b.field("_data", &DataGane::_data).field("dataString", &DataGane::dataString);
    }
    void Start() override;
    // The template of a level; an empty template (with a log line) when there is none yet.
    static Template GetLevel(int level);
    static bool HasLevel(int level);
};

}  // namespace aha
