/*
 * Stores the scene-wide settings for camera, text colours, input, board area and block generation,
 * and serves them through a read-only interface. The concrete class adds a setter overload beside
 * each getter, so loading code needs the concrete type while consumers can hold the interface.
 * Nothing is computed or checked here: values come back as they were set, and unset ones keep the
 * defaults at the bottom of the class.
 */
#pragma once
// Board area, generation slots, input layers and upgrade-button looks.

#include <string>
#include <vector>

#include "core/Types.hpp"

// Read-only view of the game configuration.
class IGameConfig {
  public:
    virtual ~IGameConfig() = default;
    virtual float CameraSpeed() const = 0;
    virtual Color ActiveTextColor() const = 0;
    virtual Color InactiveTextColor() const = 0;
    virtual Color PositiveTextColor() const = 0;
    virtual Color NegativeTextColor() const = 0;
    // The vector's order has to follow the enumeration, since nothing here ties a sprite to its
    // type or checks the length.
    virtual const std::vector<std::string>& IncrementalButtonSprites() const = 0;  // by IncrementalButtonType
    // A finger's drag offset; a mouse's is the small MouseOffset.
    virtual Float3 FingerOffset() const = 0;
    virtual Float3 MouseOffset() const = 0;
    // The three masks are separate settings and start at zero. A bit mask of zero selects no
    // layer, so each needs a value before it can match anything.
    virtual int GroundLayerMask() const = 0;
    virtual int BlockLayerMask() const = 0;
    virtual int TileLayerMask() const = 0;
    virtual Float2 TopRightLimit() const = 0;  // vector y is world z
    virtual Float2 BottomLeftLimit() const = 0;
    // The two scale limits are stored independently, so whoever sets them has to keep the minimum
    // at or below the maximum.
    virtual float MinimumTileScale() const = 0;
    virtual float MaximumTileScale() const = 0;
    virtual float TileSpacing() const = 0;
    // Both generation positions start at the origin and therefore coincide until at least one is
    // set.
    virtual Float3 MainBlockGenerationAreaPosition() const = 0;
    virtual Float3 SecondBlockGenerationAreaPosition() const = 0;
};

// Game configuration asset.
class ScriptableGameConfig final : public IGameConfig {
  public:
    float CameraSpeed() const override { return _cameraSpeed; }
    Color ActiveTextColor() const override { return _activeTextColor; }
    Color InactiveTextColor() const override { return _inactiveTextColor; }
    Color PositiveTextColor() const override { return _positiveTextColor; }
    Color NegativeTextColor() const override { return _negativeTextColor; }
    // Returns a reference to the stored list, so later changes through the setter show up in it,
    // while references to individual sprites do not survive the replacement.
    const std::vector<std::string>& IncrementalButtonSprites() const override {
        return _incrementalButtonSprites;
    }
    Float3 FingerOffset() const override { return _fingerOffset; }
    Float3 MouseOffset() const override { return _mouseOffset; }
    int GroundLayerMask() const override { return _groundLayerMask; }
    int BlockLayerMask() const override { return _blockLayerMask; }
    int TileLayerMask() const override { return _tileLayerMask; }
    Float2 TopRightLimit() const override { return _topRightLimit; }
    Float2 BottomLeftLimit() const override { return _bottomLeftLimit; }
    float MinimumTileScale() const override { return _minimumTileScale; }
    float MaximumTileScale() const override { return _maximumTileScale; }
    float TileSpacing() const override { return _tileSpacing; }
    Float3 MainBlockGenerationAreaPosition() const override { return _mainBlockGenerationAreaPosition; }
    Float3 SecondBlockGenerationAreaPosition() const override { return _secondBlockGenerationAreaPosition; }

    // Overloads of the getters, chosen by passing an argument; they are not reachable through
    // IGameConfig.
    void CameraSpeed(float value) { _cameraSpeed = value; }
    void ActiveTextColor(Color value) { _activeTextColor = value; }
    void InactiveTextColor(Color value) { _inactiveTextColor = value; }
    void PositiveTextColor(Color value) { _positiveTextColor = value; }
    void NegativeTextColor(Color value) { _negativeTextColor = value; }
    void IncrementalButtonSprites(std::vector<std::string> value) {
        _incrementalButtonSprites = std::move(value);
    }
    void FingerOffset(Float3 value) { _fingerOffset = value; }
    void MouseOffset(Float3 value) { _mouseOffset = value; }
    void GroundLayerMask(int value) { _groundLayerMask = value; }
    void BlockLayerMask(int value) { _blockLayerMask = value; }
    void TileLayerMask(int value) { _tileLayerMask = value; }
    void TopRightLimit(Float2 value) { _topRightLimit = value; }
    void BottomLeftLimit(Float2 value) { _bottomLeftLimit = value; }
    void MinimumTileScale(float value) { _minimumTileScale = value; }
    void MaximumTileScale(float value) { _maximumTileScale = value; }
    void TileSpacing(float value) { _tileSpacing = value; }
    void MainBlockGenerationAreaPosition(Float3 value) { _mainBlockGenerationAreaPosition = value; }
    void SecondBlockGenerationAreaPosition(Float3 value) { _secondBlockGenerationAreaPosition = value; }

  private:
    // A zero or an empty list below means the value has not been supplied; the area limits and
    // tile sizes have usable defaults instead.
    float _cameraSpeed = 0;
    Color _activeTextColor{0, 0, 0, 0};
    Color _inactiveTextColor{0, 0, 0, 0};
    Color _positiveTextColor{0, 0, 0, 0};
    Color _negativeTextColor{0, 0, 0, 0};
    std::vector<std::string> _incrementalButtonSprites;
    Float3 _fingerOffset{0, 0, 0};
    Float3 _mouseOffset{0, 0, 0};
    int _groundLayerMask = 0;
    int _blockLayerMask = 0;
    int _tileLayerMask = 0;
    // With y standing for world z, the default corners span x from -2.8 to 2.8 and z from -1.8 to
    // 4.0, an area 5.6 wide and 5.8 deep.
    Float2 _topRightLimit{2.8f, 4.0f};
    Float2 _bottomLeftLimit{-2.8f, -1.8f};
    float _minimumTileScale = 1.0f;
    float _maximumTileScale = 1.8f;
    float _tileSpacing = 0.1f;
    Float3 _mainBlockGenerationAreaPosition{0, 0, 0};
    Float3 _secondBlockGenerationAreaPosition{0, 0, 0};
};
