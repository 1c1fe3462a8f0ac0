/*
 * Supplies the reference values, random inputs and tolerant checks that the math tests compare the
 * library against. Poses are vectors of x, y, z, roll, pitch, yaw, and the reference rotations
 * come from Eigen, so that an error in the library's own conversions is not repeated in the
 * expected values. A test typically draws poses from its own Random, runs the library on them and
 * passes both results to an expect helper. Poses are indexed without a size check, so they must be
 * full length.
 */
#pragma once

#include <random>
#include <vector>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "zorv_sdk/math/robot_math.h"

namespace math_test {

using Vec = std::vector<double>;
constexpr double kPi = kovo::robot_math::kPi;

// Independent reference: Rz(yaw) * Ry(pitch) * Rx(roll) from Eigen's angle-axis.
inline Eigen::Matrix3d refRotation(double roll, double pitch, double yaw)
{
    return (Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitZ()) * Eigen::AngleAxisd(pitch, Eigen::Vector3d::UnitY()) *
            Eigen::AngleAxisd(roll, Eigen::Vector3d::UnitX()))
        .toRotationMatrix();
}

inline Eigen::Isometry3d refTransform(const Vec &pose)
{
    // The two assignments below fill the rotation and translation blocks; the constant bottom row
    // comes from this identity.
    Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
    t.linear() = refRotation(pose[3], pose[4], pose[5]);
    t.translation() = Eigen::Vector3d(pose[0], pose[1], pose[2]);
    return t;
}

inline Eigen::Matrix3d rotationOfPose(const Vec &pose)
{
    return refRotation(pose[3], pose[4], pose[5]);
}

// The position part of a pose.
inline Eigen::Vector3d pos(const Vec &v)
{
    return Eigen::Vector3d(v[0], v[1], v[2]);
}

// Deterministic random data, so a failure reproduces.
class Random
{
public:
    // Each object starts from the same seed unless given another, so the data of one test does not
    // depend on which tests ran before it.
    explicit Random(unsigned seed = 20240611u) : gen_(seed) {}
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
    Eigen::Vector3d vector(double range) { return Eigen::Vector3d(uniform(-range, range), uniform(-range, range), uniform(-range, range)); }
    // Pitch stays within a quarter turn, which lets a converted pose be compared angle by angle,
    // not just as a rotation.
    Vec rpy() { return {uniform(-kPi, kPi), uniform(-kPi / 2, kPi / 2), uniform(-kPi, kPi)}; }
    Vec pose(double range = 2.0)
    {
        const Vec r = rpy();
        return {uniform(-range, range), uniform(-range, range), uniform(-range, range), r[0], r[1], r[2]};
    }
    Eigen::Matrix3d rotation()
    {
        return Eigen::Quaterniond(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1))
            .normalized()
            .toRotationMatrix();
    }

private:
    std::mt19937 gen_;
};

inline void expectVecNear(const Vec &actual, const Vec &expected, double tol)
{
    // Guards the indexing below. A failed ASSERT leaves this helper but not the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tol) << "element " << i;
}

template <typename A, typename B>
inline void expectMatrixNear(const A &actual, const B &expected, double tol)
{
    // The comparison is strict, so a tolerance of 0 would fail even for equal matrices.
    EXPECT_LT((actual - expected).cwiseAbs().maxCoeff(), tol)
        << "actual:\n" << actual << "\nexpected:\n" << expected;
}

// Angles in the ranges every computed RPY triple must lie in.
inline void expectRpyInRange(const Vec &pose_or_rpy, std::size_t first = 3)
{
    EXPECT_LE(std::abs(pose_or_rpy[first]), kPi);
    EXPECT_LE(std::abs(pose_or_rpy[first + 1]), kPi / 2);
    EXPECT_LE(std::abs(pose_or_rpy[first + 2]), kPi);
}

}  // namespace math_test
