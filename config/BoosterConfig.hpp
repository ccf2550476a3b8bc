#pragma once
// Booster opening levels and coin prices.

#include "core/Types.hpp"

// Read-only view of the booster configuration; the two lookups are the same for every implementation.
class IBoosterConfig {
  public:
    virtual ~IBoosterConfig() = default;
    virtual int HammerOpeningLevel() const = 0;  // 1-based level number
    virtual int HammerPrice() const = 0;
    virtual int ColorfulOpeningLevel() const = 0;
    virtual int ColorfulPrice() const = 0;

    // -1 for boosters that never lock (ChangeSlots).
    int GetOpeningLevel(BoosterType type) const {
        switch (type) {
            case BoosterType::ColorfulPaint:
                return ColorfulOpeningLevel();
            case BoosterType::Hammer:
                return HammerOpeningLevel();
            default:
                return -1;
        }
    }
    // 0 for free boosters (ChangeSlots).
    int GetPrice(BoosterType type) const {
        switch (type) {
            case BoosterType::ColorfulPaint:
                return ColorfulPrice();
            case BoosterType::Hammer:
                return HammerPrice();
            default:
                return 0;
        }
    }
};

// Booster configuration asset.
class ScriptableBoosterConfig final : public IBoosterConfig {
  public:
    int HammerOpeningLevel() const override { return _hammerOpeningLevel; }
    int HammerPrice() const override { return _hammerPrice; }
    int ColorfulOpeningLevel() const override { return _colorfulOpeningLevel; }
    int ColorfulPrice() const override { return _colorfulPrice; }

    void HammerOpeningLevel(int value) { _hammerOpeningLevel = value; }
    void HammerPrice(int value) { _hammerPrice = value; }
    void ColorfulOpeningLevel(int value) { _colorfulOpeningLevel = value; }
    void ColorfulPrice(int value) { _colorfulPrice = value; }

  private:
    int _hammerOpeningLevel = 5;
    int _hammerPrice = 200;
    int _colorfulOpeningLevel = 10;
    int _colorfulPrice = 350;
};
