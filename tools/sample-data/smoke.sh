#!/bin/sh
# Generates a small data folder and dumps every file of it: the player's sample data stays readable.
set -e
generator="$1"
dumper="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$generator" --out "$out" --levels 3 --objects 2 --tag Enemy --layer 8=Ground > "$out/generator.txt" 2>&1
# A normal generation is quiet: nothing reported through the engine's log (each report ends with its place).
if grep -B2 '^(Filename: ' "$out/generator.txt"; then echo "the generation logged the reports above"; exit 1; fi
for name in mainData sharedassets0.assets level0 sharedassets1.assets level1 sharedassets2.assets; do
    "$dumper" "$out/$name" > "$out/$name.txt"
    grep -q '^objects: ' "$out/$name.txt"
done
"$dumper" "$out/morva default resources" > "$out/builtin.txt"
# The built-in dynamic font and its glyph texture.
grep -q 'path ID 10102: class 128 Font' "$out/builtin.txt"
grep -q 'path ID 10103: class 28 Texture2D' "$out/builtin.txt"
grep -q 'm_ConvertCase (int) -2' "$out/builtin.txt"
# The built-in error and clear shaders, and the name table that finds them and the canvas UI's shaders.
grep -q 'path ID 17: class 48 Shader' "$out/builtin.txt"
grep -q 'path ID 68: class 48 Shader' "$out/builtin.txt"
# The GUI's clip shaders and the GUI texture shader.
grep -q 'path ID 9000: class 48 Shader' "$out/builtin.txt"
grep -q 'path ID 9002: class 48 Shader' "$out/builtin.txt"
# The deferred lighting path's shaders and the depth and depth-normals shaders, found by name.
for id in 61 62 63 64 65; do grep -q "path ID $id: class 48 Shader" "$out/builtin.txt"; done
grep -q 'second (string) "Hidden/Camera-DepthNormalTexture"' "$out/mainData.txt"
# The camera image effects' shaders from 10900 on, found by name (the dump shows the table's last entry).
grep -q 'path ID 10900: class 48 Shader' "$out/builtin.txt"
grep -q 'second (string) "Hidden/PostEffects/NFAA"' "$out/mainData.txt"
grep -q 'second (string) "Hidden/Internal-PrePassLighting"' "$out/mainData.txt"
grep -q 'second (string) "Hidden/InternalErrorShader"' "$out/mainData.txt"
grep -q 'second (string) "UI/Default"' "$out/mainData.txt"
grep -q 'data (string) "Enemy"' "$out/mainData.txt"
grep -q 'User Layer 8 (string) "Ground"' "$out/mainData.txt"
grep -q 'm_Name (string) "Level1Object1"' "$out/level0.txt"
grep -q 'm_Father' "$out/level1.txt"
# Settings and script components print their fields too.
grep -q 'data (string) "Assets/Level1.scene"' "$out/mainData.txt"
grep -q 'enableDynamicBatching (bool)' "$out/mainData.txt"
grep -q 'm_Script (PPtr<MonoScript>)' "$out/level0.txt"
# The first level's animated cube: its clips through their stored form, the controller and the animator.
grep -q ': class 74 AnimationClip' "$out/level0.txt"
grep -q 'm_Name (string) "Slide"' "$out/level0.txt"
grep -q 'm_MuscleClipSize (unsigned int) 1024' "$out/level0.txt"
grep -q ': class 91 AnimatorController' "$out/level0.txt"
grep -q ': class 95 Animator' "$out/level0.txt"
# Its physics scene: three boxes with rigidbodies, five box colliders of which the sensor's is a trigger,
# and the script that logs their messages, read back without script errors.
test "$(grep -c ': class 54 Rigidbody' "$out/level0.txt")" -eq 3
test "$(grep -c ': class 65 BoxCollider' "$out/level0.txt")" -eq 5
test "$(grep -c 'm_IsTrigger (bool) 1' "$out/level0.txt")" -eq 1
grep -q 'm_ClassName (string) "PhysicsLogger"' "$out/level0.txt"
if grep -q '^Script error' "$out/level0.txt"; then echo "level0's scripts were refused"; exit 1; fi
# Each level's camera clears to the sample's sky: a Skybox component with the one-pass sky material.
grep -q ': class 45 Skybox' "$out/level1.txt"
grep -q 'm_Name (string) "SampleSky"' "$out/level0.txt"
# Each level's camera, its directional and point lights (the point light left to the base pass as a
# vertex light), and the default spot cookie of the built-in resources.
grep -q 'm_Name (string) "Main Camera"' "$out/level1.txt"
test "$(grep -c ': class 20 Camera' "$out/level0.txt")" -eq 1
test "$(grep -c ': class 108 Light' "$out/level0.txt")" -eq 2
grep -q 'm_Name (string) "Sun"' "$out/level1.txt"
grep -q 'm_Name (string) "Lamp"' "$out/level1.txt"
grep -A30 ': class 108 Light' "$out/level0.txt" | grep -q 'm_RenderMode (int) 2'
# Shadows: on at every quality level; the sun casts them in the later levels, not in the first (the
# frame compared across both devices).
if grep -q 'shadows (int) 0' "$out/mainData.txt"; then echo "a quality level without shadows"; exit 1; fi
grep -q 'shadows (int) 1' "$out/mainData.txt"
grep -A20 ': class 108 Light' "$out/level1.txt" | grep -A1 'm_Shadows (ShadowSettings)' | grep -q 'm_Type (int) 1'
if grep -A20 ': class 108 Light' "$out/level0.txt" | grep -A1 'm_Shadows (ShadowSettings)' | grep -q 'm_Type (int) 1'; then
    echo "the first level's sun casts shadows"; exit 1
fi
grep -q '"LightMode" = "ShadowCaster"' "$out/level1.txt"
# The drawn objects: a generated checker texture and lit materials referring to it, three lit cubes in
# every level with the title's renderer, in the first the floor, the three falling boxes and the
# animated cube, in the others a ground.
grep -q 'm_Name (string) "SampleChecker"' "$out/level1.txt"
grep -q ': class 28 Texture2D' "$out/level0.txt"
grep -q 'name (string) "_MainTex"' "$out/level0.txt"
test "$(grep -c ': class 23 MeshRenderer' "$out/level1.txt")" -eq 5
test "$(grep -c ': class 23 MeshRenderer' "$out/level0.txt")" -eq 9
grep -q 'path ID 10001: class 28 Texture2D' "$out/builtin.txt"
# The first level's prewarmed fountain: a particle system with its renderer and the spark material.
grep -q ': class 198 ParticleSystem' "$out/level0.txt"
grep -q ': class 199 ParticleSystemRenderer' "$out/level0.txt"
grep -A40 ': class 198 ParticleSystem' "$out/level0.txt" | grep -q 'prewarm (bool) 1'
grep -q 'm_Name (string) "SampleSpark"' "$out/level0.txt"
# Strips: a trail behind the animated cube and a ring of line around the fountain, both glowing.
grep -q ': class 96 TrailRenderer' "$out/level0.txt"
grep -q ': class 120 LineRenderer' "$out/level0.txt"
grep -q 'm_Name (string) "SampleGlowStrip"' "$out/level0.txt"
# 3D text in every level: a text mesh laid out in the built-in font (a reference into the built-in
# resources), whose material samples the font's glyph texture.
grep -q 'm_Text (string) "Morva"' "$out/level0.txt"
grep -q 'm_Text (string) "Level 2"' "$out/level1.txt"
grep -A20 ': class 102 TextMesh' "$out/level0.txt" | grep -A2 'm_Font (PPtr<Font>)' | grep -q 'm_PathID (int) 10102'
grep -q 'file ID 1: "Library/morva default resources"' "$out/level0.txt"
grep -A20 'path ID 10100: class 21 Material' "$out/builtin.txt" | grep -A5 'name (string) "_MainTex"' |
    grep -q 'm_PathID (int) 10103'
# The screen overlay in every level: a canvas on a rectangle transform, drawn over the screen, with the
# sample script that fills it.
grep -A8 ': class 223 Canvas' "$out/level1.txt" | grep -q 'm_RenderMode (int) 0'
grep -q ': class 224 RectTransform' "$out/level1.txt"
grep -q 'm_ClassName (string) "Overlay"' "$out/level0.txt"
# The scripts that move things: the checkered cube's spinner and the blue cube's bobber, with the
# speeds the generator gave them.
grep -q 'm_ClassName (string) "Bobber"' "$out/level1.txt"
grep -q 'speed (float) 120' "$out/level1.txt"
grep -q 'cycles (float) 1.5' "$out/level1.txt"
if grep -q 'is not built: fields not shown' "$out/mainData.txt" "$out/level0.txt"; then
    echo "a class the player builds printed no fields"; exit 1
fi
