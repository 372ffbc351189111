// Builds the round-trip scene: every object type, shared objects, both strip encodings, a
// palette image and a mutable one, alignment, general transforms, skinning and morphing.
#include "m3gwrite/support/TestScene.h"

namespace kxemu::test {

using namespace javax::microedition::m3g;
using java::lang::Array;

namespace {

template <class T> std::shared_ptr<T> withID(std::shared_ptr<T> object, jint id) {
    object->setUserID(id);
    return object;
}

std::shared_ptr<VertexBuffer> vertexBuffer(jint id, jint firstID) {
    auto positions = withID(std::make_shared<VertexArray>(4, 3, 2), firstID);
    positions->set(0, 4, Array<jshort>({-100, -100, 0, 100, -100, 0, -100, 100, 7, 100, 100, -7}));
    auto buffer = withID(std::make_shared<VertexBuffer>(), id);
    buffer->setPositions(positions, 0.5f, Array<jfloat>({1.5f, -2, 0.25f}));
    buffer->setDefaultColor(static_cast<jint>(0x80112233u));
    return buffer;
}

std::shared_ptr<Appearance> fullAppearance() {
    auto appearance = withID(std::make_shared<Appearance>(), APPEARANCE_ID);
    appearance->setLayer(5);
    auto compositing = withID(std::make_shared<CompositingMode>(), COMPOSITING_ID);
    compositing->setBlending(CompositingMode::ALPHA_ADD);
    compositing->setAlphaThreshold(0.4f);
    compositing->setDepthOffset(-1.5f, 2);
    compositing->setDepthWriteEnable(false);
    compositing->setAlphaWriteEnable(false);
    appearance->setCompositingMode(compositing);
    auto fog = withID(std::make_shared<Fog>(), FOG_ID);
    fog->setMode(Fog::EXPONENTIAL);
    fog->setDensity(0.25f);
    fog->setColor(0x405060);
    appearance->setFog(fog);
    auto polygon = withID(std::make_shared<PolygonMode>(), POLYGON_ID);
    polygon->setCulling(PolygonMode::CULL_NONE);
    polygon->setShading(PolygonMode::SHADE_FLAT);
    polygon->setWinding(PolygonMode::WINDING_CW);
    polygon->setTwoSidedLightingEnable(true);
    polygon->setPerspectiveCorrectionEnable(true);
    appearance->setPolygonMode(polygon);
    auto material = withID(std::make_shared<Material>(), MATERIAL_ID);
    material->setColor(Material::AMBIENT, 0x102030);
    material->setColor(Material::DIFFUSE, static_cast<jint>(0x80405060u));
    material->setColor(Material::EMISSIVE, 0x010203);
    material->setColor(Material::SPECULAR, 0xA0B0C0);
    material->setShininess(32);
    material->setVertexColorTrackingEnable(true);
    appearance->setMaterial(material);
    // Two colours of a two-entry RGBA palette.
    auto paletteImage =
        withID(std::make_shared<Image2D>(Image2D::RGBA, 2, 2, Array<jbyte>({0, 1, 1, 0}),
                                         Array<jbyte>({10, 20, 30, 40, 50, 60, 70, -128})),
               PALETTE_IMAGE_ID);
    auto texture = withID(std::make_shared<Texture2D>(paletteImage), TEXTURE_ID);
    texture->setBlending(Texture2D::FUNC_BLEND);
    texture->setBlendColor(0x778899);
    texture->setWrapping(Texture2D::WRAP_CLAMP, Texture2D::WRAP_REPEAT);
    texture->setFiltering(Texture2D::FILTER_LINEAR, Texture2D::FILTER_LINEAR);
    texture->setTranslation(0.5f, 0.25f, 0);
    appearance->setTexture(0, texture);
    auto mutableImage =
        withID(std::make_shared<Image2D>(Image2D::LUMINANCE, 4, 8), MUTABLE_IMAGE_ID);
    auto mutableTexture = withID(std::make_shared<Texture2D>(mutableImage), MUTABLE_TEXTURE_ID);
    appearance->setTexture(1, mutableTexture);
    return appearance;
}

std::shared_ptr<Mesh> plainMesh(const std::shared_ptr<Appearance>& appearance) {
    auto buffer = vertexBuffer(VERTEX_BUFFER_ID, POSITIONS_ID);
    auto normals = withID(std::make_shared<VertexArray>(4, 3, 1), NORMALS_ID);
    normals->set(0, 4, Array<jbyte>({0, 0, 127, 0, 0, -127, 127, 0, 0, 0, -128, 0}));
    buffer->setNormals(normals);
    auto colors = withID(std::make_shared<VertexArray>(4, 4, 1), COLORS_ID);
    colors->set(0, 4, Array<jbyte>({-1, 0, 0, -1, 0, -1, 0, 100, 0, 0, -1, 1, 5, 6, 7, 8}));
    buffer->setColors(colors);
    auto texCoords = withID(std::make_shared<VertexArray>(4, 2, 2), TEXCOORDS_ID);
    texCoords->set(0, 4, Array<jshort>({0, 0, 1000, 0, 0, 1000, 1000, -32768}));
    buffer->setTexCoords(0, texCoords, 0.001f, Array<jfloat>({0.5f, 0.125f}));
    buffer->setTexCoords(1, texCoords, 2.0f, Array<jfloat>({-1, 1}));
    auto explicitStrips = withID(std::make_shared<TriangleStripArray>(
                                     Array<jint>({0, 1, 2, 3, 3, 2, 1}), Array<jint>({4, 3})),
                                 EXPLICIT_STRIPS_ID);
    auto implicitStrips =
        withID(std::make_shared<TriangleStripArray>(1, Array<jint>({3})), IMPLICIT_STRIPS_ID);
    auto mesh =
        withID(std::make_shared<Mesh>(
                   buffer, Array<std::shared_ptr<IndexBuffer>>({explicitStrips, implicitStrips}),
                   Array<std::shared_ptr<Appearance>>({appearance, nullptr})),
               MESH_ID);
    mesh->setTranslation(1, 2, 3);
    mesh->setOrientation(90, 0, 1, 0);
    mesh->setScale(2, 2, 0.5f);
    return mesh;
}

std::shared_ptr<MorphingMesh> morphingMesh(const std::shared_ptr<Appearance>& appearance,
                                           const std::shared_ptr<IndexBuffer>& strips) {
    auto base = vertexBuffer(0, 0);
    auto target = vertexBuffer(MORPH_TARGET_ID, 0);
    auto mesh = withID(
        std::make_shared<MorphingMesh>(base, strips, appearance,
                                       Array<std::shared_ptr<VertexBuffer>>({target, target})),
        MORPHING_MESH_ID);
    mesh->setWeights(Array<jfloat>({0.25f, -0.5f}));
    return mesh;
}

std::shared_ptr<SkinnedMesh> skinnedMesh(const std::shared_ptr<IndexBuffer>& strips) {
    auto skeleton = withID(std::make_shared<Group>(), SKELETON_ID);
    auto bone = withID(std::make_shared<Group>(), BONE_ID);
    auto childBone = withID(std::make_shared<Group>(), CHILD_BONE_ID);
    bone->addChild(childBone);
    skeleton->addChild(bone);
    bone->setTranslation(0, 1, 0);
    childBone->setTranslation(0, 1, 0);
    auto mesh = withID(std::make_shared<SkinnedMesh>(vertexBuffer(0, 0), strips, nullptr, skeleton),
                       SKINNED_MESH_ID);
    mesh->addTransform(bone, 2, 0, 2);
    mesh->addTransform(childBone, 1, 1, 3);
    mesh->addTransform(childBone, 3, 0, 1);
    return mesh;
}

std::shared_ptr<Sprite3D> sprite() {
    auto image = withID(
        std::make_shared<Image2D>(Image2D::RGBA, 2, 1, Array<jbyte>({1, 2, 3, 4, 5, 6, 7, 8})),
        SPRITE_IMAGE_ID);
    auto spriteAppearance = std::make_shared<Appearance>();
    spriteAppearance->setLayer(63);
    auto node = withID(std::make_shared<Sprite3D>(false, image, spriteAppearance), SPRITE_ID);
    node->setCrop(1, -2, -2, 1);
    return node;
}

void animate(World& world, Group& group, MorphingMesh& morphing) {
    auto sequence =
        withID(std::make_shared<KeyframeSequence>(3, 3, KeyframeSequence::STEP), SEQUENCE_ID);
    sequence->setKeyframe(0, 0, Array<jfloat>({0, 0, 0}));
    sequence->setKeyframe(1, 400, Array<jfloat>({1, -2, 3.5f}));
    sequence->setKeyframe(2, 900, Array<jfloat>({0, 1e-3f, -7}));
    sequence->setDuration(1000);
    sequence->setRepeatMode(KeyframeSequence::LOOP);
    sequence->setValidRange(1, 2);
    auto controller = withID(std::make_shared<AnimationController>(), CONTROLLER_ID);
    controller->setActiveInterval(100, 900);
    controller->setSpeed(2, 0);
    controller->setPosition(250, 40);
    controller->setWeight(0.5f);
    auto track =
        withID(std::make_shared<AnimationTrack>(sequence, AnimationTrack::TRANSLATION), TRACK_ID);
    track->setController(controller);
    group.addAnimationTrack(track);

    auto weights = withID(std::make_shared<KeyframeSequence>(2, 2, KeyframeSequence::LINEAR),
                          WEIGHT_SEQUENCE_ID);
    weights->setKeyframe(0, 0, Array<jfloat>({0, 1}));
    weights->setKeyframe(1, 50, Array<jfloat>({1, 0}));
    weights->setDuration(60);
    auto weightTrack = withID(
        std::make_shared<AnimationTrack>(weights, AnimationTrack::MORPH_WEIGHTS), WEIGHT_TRACK_ID);
    weightTrack->setController(controller);
    morphing.addAnimationTrack(weightTrack);
    world.addAnimationTrack(
        std::make_shared<AnimationTrack>(sequence, AnimationTrack::SCALE)); // a shared sequence
}

} // namespace

std::shared_ptr<World> buildTestScene() {
    auto world = withID(std::make_shared<World>(), WORLD_ID);
    auto camera = withID(std::make_shared<Camera>(), CAMERA_ID);
    camera->setPerspective(60, 1.5f, 0.5f, 200);
    camera->setTranslation(0, 1, 10);
    world->addChild(camera);
    world->setActiveCamera(camera);

    auto background = withID(std::make_shared<Background>(), BACKGROUND_ID);
    background->setColor(static_cast<jint>(0xFF102030u));
    auto backgroundImage =
        withID(std::make_shared<Image2D>(Image2D::RGB, 2, 2,
                                         Array<jbyte>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})),
               BACKGROUND_IMAGE_ID);
    background->setImage(backgroundImage);
    background->setImageMode(Background::REPEAT, Background::BORDER);
    background->setCrop(1, -4, 5, 3);
    background->setDepthClearEnable(false);
    world->setBackground(background);

    auto light = withID(std::make_shared<Light>(), LIGHT_ID);
    light->setMode(Light::SPOT);
    light->setColor(0x80FF40);
    light->setIntensity(1.5f);
    light->setAttenuation(1, 0.5f, 0.25f);
    light->setSpotAngle(30);
    light->setSpotExponent(64);
    world->addChild(light);

    auto group = withID(std::make_shared<Group>(), GROUP_ID);
    group->setScope(3);
    group->setAlphaFactor(0.6f);
    group->setPickingEnable(false);
    group->setRenderingEnable(false);
    auto general = std::make_shared<Transform>();
    general->postTranslate(4, 5, 6);
    general->postScale(1, 2, 3);
    group->setTransform(general);
    group->setAlignment(camera, Node::ORIGIN, nullptr, Node::NONE);
    world->addChild(group);

    auto appearance = fullAppearance();
    auto mesh = plainMesh(appearance);
    auto morphing = morphingMesh(appearance, mesh->getIndexBuffer(0));
    group->addChild(mesh);
    group->addChild(morphing);
    group->addChild(skinnedMesh(mesh->getIndexBuffer(1)));
    group->addChild(sprite());
    animate(*world, *group, *morphing);
    return world;
}

} // namespace kxemu::test
