#pragma once
// The hammer and brush tool objects of the scene, resting off the board until a booster is aimed.

namespace engine {
class GameObject;
}

// "Hammer": the view object with its model child "HammerModel", at the hammer's rest position.
engine::GameObject* BuildHammer();
// "Brush": the view object with "BrushModel" and the paint particle "PaintParticle".
engine::GameObject* BuildBrush();
