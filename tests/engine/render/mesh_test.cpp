/*
 * Checks mesh building, mesh validation and the reading of materials from JSON. The built-in
 * shapes are tested for size, normals and triangle winding at both levels of detail. A hand-made
 * triangle then goes through RecalculateNormals and Validate, and small JSON texts through
 * Material::Load. Error messages are compared word for word, so changing their text means changing
 * the expectations here.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/material.h"

namespace {

using engine::MeshShape;

TEST(PrimitiveMesh, FitsTheUnitCubeWithUnitNormalsAndOutwardWinding) {
  for (MeshShape shape :
       {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder, MeshShape::Cone,
        MeshShape::Plane, MeshShape::Quad}) {
    for (engine::MeshDetail detail : {engine::MeshDetail::Full, engine::MeshDetail::Small}) {
      const bool small = detail == engine::MeshDetail::Small;
      SCOPED_TRACE(std::string(engine::MeshShapeName(shape)) + (small ? " small" : ""));
      const engine::Mesh mesh = engine::BuildPrimitiveMesh(shape, detail);
      // Comes first because the loops below use the indices unchecked; a bad index must end the
      // test before they run.
      ASSERT_NO_THROW(mesh.Validate());
      ASSERT_GT(mesh.TriangleCount(), 0u);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(mesh.boundsMin[axis], -0.5f - 1e-5f);
        EXPECT_LE(mesh.boundsMax[axis], 0.5f + 1e-5f);
      }
      // Fills the cube along at least one axis.
      EXPECT_NEAR(std::max({mesh.boundsMax.x, mesh.boundsMax.y, mesh.boundsMax.z}), 0.5f, 1e-5f);
      for (const glm::vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
      // Counter-clockwise from outside; with left-handed axes the edges' cross product points in.
      for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]],
                        b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        // Corners of round shapes have different normals, so their sum stands for the outward
        // side. Its length doesn't matter, since just the sign of the dot product is used.
        const glm::vec3 outward = mesh.normals[mesh.indices[i]] +
                                  mesh.normals[mesh.indices[i + 1]] +
                                  mesh.normals[mesh.indices[i + 2]];
        // For an upward triangle (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0). Its dot
        // product with a normal of +Y is -1, which is the sign wanted.
        const glm::vec3 cross = glm::cross(b - a, c - a);
        // A triangle without area would also fail the winding check, with a dot product of 0;
        // testing it first names the real cause.
        ASSERT_GT(glm::length(cross), 1e-7f) << "degenerate triangle " << i / 3;
        ASSERT_LT(glm::dot(cross, outward), 0.0f) << "triangle " << i / 3;
      }
    }
  }
}

TEST(PrimitiveMesh, SmallRoundShapesHaveFewerTriangles) {
  for (MeshShape shape :
       {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder, MeshShape::Cone}) {
    // For whole numbers, small * 2 < full + 1 means that small is at most half of full. With 100
    // full triangles 50 pass, but 51 give 102 and fail.
    EXPECT_LT(engine::BuildPrimitiveMesh(shape, engine::MeshDetail::Small).TriangleCount() * 2,
              engine::BuildPrimitiveMesh(shape).TriangleCount() + 1)
        << engine::MeshShapeName(shape);
  }
}

TEST(PrimitiveMesh, ShapeNamesRoundTrip) {
  for (MeshShape shape : {MeshShape::Box, MeshShape::Capsule, MeshShape::Quad, MeshShape::Custom}) {
    EXPECT_EQ(engine::ParseMeshShape(engine::MeshShapeName(shape)), shape);
  }
  // Names are case-sensitive: the lower-case spelling gives an empty result, not an exception.
  EXPECT_FALSE(engine::ParseMeshShape("box"));
}

TEST(CustomMesh, ValidateNamesTheProblem) {
  engine::Mesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.indices = {0, 1, 2};
  mesh.RecalculateNormals();
  EXPECT_NO_THROW(mesh.Validate());
  // Counter-clockwise seen from above (+X right, +Z up the screen): the normal points up.
  EXPECT_LT(glm::length(mesh.normals[0] - glm::vec3(0, 1, 0)), 1e-5f);

  // Three positions allow indices 0 to 2, so 3 is the first value out of range. The positions and
  // normals stay as they were when Validate accepted them, leaving the index as the single
  // problem.
  mesh.indices = {0, 1, 3};
  EXPECT_THROW(
      {
        try {
          mesh.Validate();
        } catch (const std::invalid_argument& e) {
          EXPECT_STREQ(e.what(), "index 2 is 3, past the 3 positions");
          // Passing the exception on lets EXPECT_THROW check its type after the text has been
          // compared here.
          throw;
        }
      },
      std::invalid_argument);
}

TEST(MaterialLoad, ReadsFieldsAndNamesBadOnes) {
  const auto material = engine::Material::Load(
      nlohmann::json::parse(
          R"({"baseColour": [0.5, 0.2, 0.1], "unlit": true, "pattern": "Stripes"})"),
      "Dead.json");
  // Three numbers are enough for a colour; alpha is then 1.
  EXPECT_EQ(material->baseColour, glm::vec4(0.5f, 0.2f, 0.1f, 1.0f));
  EXPECT_TRUE(material->unlit);
  EXPECT_EQ(material->pattern, engine::MaterialPattern::Stripes);

  // Pairs of input and full message. The messages start with the name given to Load, which is just
  // a label here, since the JSON comes from the text and no file is opened.
  const std::pair<const char*, const char*> broken[] = {
      {R"({"colour": [1, 1, 1]})", "Dead.json: colour: unknown field"},
      {R"({"baseColour": [1, 1]})", "Dead.json: baseColour: expected an array of 3 to 4 numbers"},
      {R"({"unlit": 1})", "Dead.json: unlit: expected true or false"},
      {R"({"pattern": "Dots"})",
       "Dead.json: pattern: expected \"None\", \"Checker\" or \"Stripes\""},
      {R"({"patternScale": 0})", "Dead.json: patternScale: must be above 0"},
  };
  for (const auto& [text, message] : broken) {
    try {
      engine::Material::Load(nlohmann::json::parse(text), "Dead.json");
      // Reached when Load accepts the text. It records a failure without stopping, so the
      // remaining rows still run.
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
