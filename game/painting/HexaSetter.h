#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

// Gives one character a single solid colour through the paint surface shader: each AI hider shows
// its colour from its first frame and takes its caught colour at a catch. It works on private
// copies of the character's materials, so characters that share materials never share a colour.
class HexaSetter final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HexaSetter, 0)
    PLEXO_SINGLE_INSTANCE()

    // Stores the colour and shows it at once once the copies exist; before that it is shown from
    // the first frame.
    void SetColor(engine::Color color);

    const std::vector<std::shared_ptr<engine::Material>>& InstancedMaterials() const {
        return instancedMaterials;
    }
    engine::Color LastAppliedColor() const { return lastAppliedColor; }

    // Set with the scene.
    // Renderer whose materials will receive the color. A child renderer is found automatically when empty.
    engine::Ref<engine::Renderer> targetRenderer;
    // Same perceptual paint shader used by SelfPaintingController.
    std::shared_ptr<engine::Shader> paintSurfaceShader;
    // Color applied to this entity's private runtime material instances.
    engine::Color clr = engine::Color::white();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateInstances();
    void Apply(engine::Color color);

    std::vector<std::shared_ptr<engine::Material>> originalMaterials;
    std::vector<std::shared_ptr<engine::Material>> instancedMaterials;
    bool instanced = false;
    engine::Color lastAppliedColor = engine::Color::white();
};
