/*
 * Holds the block settings and answers two lookups on them: points for a cube composition, and the
 * message or colour for a combo. Readers work through the abstract getters, while whoever fills
 * the asset uses same-named setter overloads on the concrete class. The tables are plain vectors
 * searched from the front, so record order decides between duplicates. A missing colour falls back
 * to a random table entry, whereas a missing message gives null. Getters hand out references and
 * pointers into the asset, which therefore has to outlive its readers.
 */
#pragma once
// Cube looks, colour scores and the combo presentation tables.

#include <string>
#include <vector>

#include "core/Types.hpp"

// Floating message for one combo count.
struct ComboMessageTextsInfo {
    // The lookup compares the requested count with the number of records, not with the largest
    // Count. With records for 2, 3 and 5, a count of 4 exceeds the size of 3 and gets the last
    // record, a count of 3 matches exactly, and a count of 1 gets null. The record meant for long
    // combos therefore belongs at the end.
    int Count = 0;
    std::string Text;
};

// Colour of combo messages and effects for one block colour.
struct ComboColorInfo {
    ::BlockColor BlockColor = ::BlockColor::None;
    // A record that leaves this unset still counts as found, so its zeros are returned instead of
    // a fallback colour.
    Color ComboColor{0, 0, 0, 0};
};

// Read-only view of the block configuration. The first eight getters are the material slots
// 0 rainbow, 1 black, 2 pink ... 7 green, in that order.
class IBlockConfig {
  public:
    virtual ~IBlockConfig() = default;
    virtual const std::string& RainbowMaterial() const = 0;
    virtual const std::string& BlackMaterial() const = 0;
    virtual const std::string& PinkMaterial() const = 0;
    virtual const std::string& YellowMaterial() const = 0;
    virtual const std::string& BlueMaterial() const = 0;
    virtual const std::string& RedMaterial() const = 0;
    virtual const std::string& PurpleMaterial() const = 0;
    virtual const std::string& GreenMaterial() const = 0;
    // GetColorScore picks one of these six by which primaries are present, not by their amounts. A
    // composition of (2, 0, 5) earns PurpleScore once, which is 3 by default.
    virtual int PinkScore() const = 0;
    virtual int YellowScore() const = 0;
    virtual int BlueScore() const = 0;
    virtual int RedScore() const = 0;
    virtual int PurpleScore() const = 0;
    virtual int GreenScore() const = 0;
    // Points for one exploded cube of that composition; black scores nothing.
    virtual int GetColorScore(Int3 composition) const = 0;
    virtual float ComboTime() const = 0;
    virtual const std::vector<ComboMessageTextsInfo>& ComboMessageTextsInfos() const = 0;
    virtual const std::vector<ComboColorInfo>& ComboColorInfos() const = 0;
    // Null when the combo count has no message.
    virtual const ComboMessageTextsInfo* GetComboMessageTextInfo(int count) const = 0;
    // A colour with no record gets GetRandomComboColor, so repeated calls for it may return
    // different colours.
    virtual Color GetComboColor(BlockColor blockColor) const = 0;
    // Redraws until a draw matches a record, so the count of engine::Random numbers used varies
    // per call. Without a drawable record it takes the first record, or all ones when the table is
    // empty.
    virtual Color GetRandomComboColor() const = 0;
    virtual bool CanChangeColorLevel2() const = 0;
};

// Block configuration asset.
class ScriptableBlockConfig final : public IBlockConfig {
  public:
    const std::string& RainbowMaterial() const override { return _rainbowMaterial; }
    const std::string& BlackMaterial() const override { return _blackMaterial; }
    const std::string& PinkMaterial() const override { return _pinkMaterial; }
    const std::string& YellowMaterial() const override { return _yellowMaterial; }
    const std::string& BlueMaterial() const override { return _blueMaterial; }
    const std::string& RedMaterial() const override { return _redMaterial; }
    const std::string& PurpleMaterial() const override { return _purpleMaterial; }
    const std::string& GreenMaterial() const override { return _greenMaterial; }
    int PinkScore() const override { return _pinkScore; }
    int YellowScore() const override { return _yellowScore; }
    int BlueScore() const override { return _blueScore; }
    int RedScore() const override { return _redScore; }
    int PurpleScore() const override { return _purpleScore; }
    int GreenScore() const override { return _greenScore; }
    int GetColorScore(Int3 composition) const override;
    float ComboTime() const override { return _comboTime; }
    const std::vector<ComboMessageTextsInfo>& ComboMessageTextsInfos() const override {
        return _comboMessageTextsInfos;
    }
    const std::vector<ComboColorInfo>& ComboColorInfos() const override { return _comboColorInfos; }
    // The pointer leads into _comboMessageTextsInfos; replacing that table through its setter
    // leaves earlier results dangling.
    const ComboMessageTextsInfo* GetComboMessageTextInfo(int count) const override;
    Color GetComboColor(BlockColor blockColor) const override;
    Color GetRandomComboColor() const override;
    bool CanChangeColorLevel2() const override { return _canChangeColorLevel2; }

    // The setters share the getters' names and are told apart by their argument. They exist on
    // this class alone, so code holding an IBlockConfig cannot change values.
    void RainbowMaterial(std::string value) { _rainbowMaterial = std::move(value); }
    void BlackMaterial(std::string value) { _blackMaterial = std::move(value); }
    void PinkMaterial(std::string value) { _pinkMaterial = std::move(value); }
    void YellowMaterial(std::string value) { _yellowMaterial = std::move(value); }
    void BlueMaterial(std::string value) { _blueMaterial = std::move(value); }
    void RedMaterial(std::string value) { _redMaterial = std::move(value); }
    void PurpleMaterial(std::string value) { _purpleMaterial = std::move(value); }
    void GreenMaterial(std::string value) { _greenMaterial = std::move(value); }
    void PinkScore(int value) { _pinkScore = value; }
    void YellowScore(int value) { _yellowScore = value; }
    void BlueScore(int value) { _blueScore = value; }
    void RedScore(int value) { _redScore = value; }
    void PurpleScore(int value) { _purpleScore = value; }
    void GreenScore(int value) { _greenScore = value; }
    void ComboTime(float value) { _comboTime = value; }
    void ComboMessageTextsInfos(std::vector<ComboMessageTextsInfo> value) {
        _comboMessageTextsInfos = std::move(value);
    }
    void ComboColorInfos(std::vector<ComboColorInfo> value) { _comboColorInfos = std::move(value); }
    void CanChangeColorLevel2(bool value) { _canChangeColorLevel2 = value; }

  private:
    // Returns the first record for the colour, or null. A later duplicate is unreachable here,
    // though it remains in the public table.
    const ComboColorInfo* Find(BlockColor blockColor) const;

    std::string _rainbowMaterial, _blackMaterial, _pinkMaterial, _yellowMaterial, _blueMaterial, _redMaterial,
        _purpleMaterial, _greenMaterial;
    // One primary defaults to 1 point and a mix of two to 3.
    int _pinkScore = 1;
    int _yellowScore = 1;
    int _blueScore = 1;
    int _redScore = 3;
    int _purpleScore = 3;
    int _greenScore = 3;
    std::vector<ComboMessageTextsInfo> _comboMessageTextsInfos;
    std::vector<ComboColorInfo> _comboColorInfos;
    float _comboTime = 0;
    bool _canChangeColorLevel2 = false;
};
