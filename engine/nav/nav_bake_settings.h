#pragma once
// Settings of a navigation bake: the agent the mesh is made for and the voxel grid it is built on.

namespace engine {

// How the walkable area is split into regions before polygons are made. Watershed gives the
// best polygons and costs most; monotone is fastest, with longer, thinner polygons that the
// crowd's path smoothing irons out; layers lie in between.
enum class NavPartition { Watershed, Monotone, Layers };

struct NavBakeSettings {
  float agentRadius = 0.3f;     ///< [units] kept clear of walls and obstacles. [Limit: >= 0]
  float agentHeight = 1.8f;     ///< [units] headroom a walkable place needs. [Limit: > 0]
  float agentMaxClimb = 0.4f;   ///< [units] highest step an agent walks up. [Limit: >= 0]
  float agentMaxSlope = 45.0f;  ///< [degrees] steepest walkable slope. [Limit: 0..90]
  float cellSize = 0.15f;       ///< [units] horizontal voxel size. [Limit: > 0]
  float cellHeight = 0.05f;     ///< [units] vertical voxel size. [Limit: > 0]
  float maxEdgeLength = 12.0f;  ///< [units] longest polygon edge along a border. [Limit: >= 0]
  float maxSimplificationError = 1.3f;  ///< [cells] how far a border may stray from the voxels.
  float minRegionArea = 1.0f;    ///< [units²] walkable islands smaller than this are dropped.
  float mergeRegionArea = 8.0f;  ///< [units²] regions smaller than this merge with a neighbour.
  float detailSampleDistance = 0.9f;  ///< [units] height sampling step; below 0.9 cells: none.
  float detailSampleMaxError = 0.1f;  ///< [units] how far the surface may stray from the voxels.
  NavPartition partition = NavPartition::Monotone;
};

}  // namespace engine
