// Frames from taught points, task frames, DH forward kinematics and straight
// paths.

#include "math_test_util.h"

namespace rm = kovo::robot_math;
using namespace math_test;

namespace {

// Pads a position to a six-value pose. The angles are the same non-zero ones for each point, so a
// frame that picked them up would miss the zero angles expected below.
Vec point(double x, double y, double z)
{
    return {x, y, z, 0.7, -0.2, 0.4};  // orientations must not matter
}

TEST(RobotMathCalibrateCoordinate, ExamplesFromThreePoints)
{
    Vec frame;
    // The first point is the origin, the second lies on the frame's X axis and the third fixes the
    // side of Y. World-aligned points therefore give zero angles.
    ASSERT_TRUE(rm::calibrateCoordinate({point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)}, 0, frame));
    expectVecNear(frame, {0, 0, 0, 0, 0, 0}, 1e-12);
    ASSERT_TRUE(rm::calibrateCoordinate({point(1, 2, 3), point(2, 2, 3), point(1, 3, 3)}, 0, frame));
    expectVecNear(frame, {1, 2, 3, 0, 0, 0}, 1e-12);
    // Method 2 puts Y, Z, X in the columns. That is a cyclic shift and so a proper rotation, and
    // Rz(pi/2) * Rx(pi/2) produces it: X goes to Y, Y to Z and Z to X.
    ASSERT_TRUE(rm::calibrateCoordinate({point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)}, 2, frame));
    expectVecNear(frame, {0, 0, 0, kPi / 2, 0, kPi / 2}, 1e-12);
    // Method 1 on these points gives the columns X, Z, Y (left-handed). The
    // SVD leaves the first axis alone, so the sign fix on the first singular
    // direction reverses it: the proper frame has the columns -X, Z, Y.
    ASSERT_TRUE(rm::calibrateCoordinate({point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)}, 1, frame));
    Eigen::Matrix3d expected;
    // The values fill the matrix row by row, so the columns read -X, Z, Y. The determinant is +1,
    // as a rotation needs.
    expected << -1, 0, 0, 0, 0, 1, 0, 1, 0;
    expectMatrixNear(rotationOfPose(frame), expected, 1e-12);
}

TEST(RobotMathCalibrateCoordinate, AxesFollowTheMethodOnRandomPoints)
{
    Random rnd;
    for (int i = 0; i < 30; ++i) {
        const Eigen::Vector3d p0 = rnd.vector(1), p1 = rnd.vector(1), p2 = rnd.vector(1);
        // Independent construction of the right-handed frame of method 0.
        const Eigen::Vector3d u = (p1 - p0).normalized();
        // The normal of the plane through the three points, scaled to length 1 because u and p2 -
        // p0 are in general not perpendicular.
        const Eigen::Vector3d z = u.cross(p2 - p0).normalized();
        // Needs no scaling: z and u are perpendicular unit vectors, so their product already has
        // length 1.
        const Eigen::Vector3d y = z.cross(u);
        // Indexed by method. Rows 0, 2 and 4 are cyclic orders of u, y, z and so right-handed;
        // rows 1, 3 and 5 swap two axes and have determinant -1.
        const Eigen::Vector3d columns[6][3] = {{u, y, z}, {u, z, y}, {y, z, u}, {y, u, z}, {z, u, y}, {z, y, u}};
        const std::vector<Vec> points{point(p0[0], p0[1], p0[2]), point(p1[0], p1[1], p1[2]),
                                      point(p2[0], p2[1], p2[2])};
        for (int method = 0; method < 6; ++method) {
            SCOPED_TRACE(testing::Message() << "method " << method);
            Vec frame;
            ASSERT_TRUE(rm::calibrateCoordinate(points, method, frame));
            expectVecNear({frame[0], frame[1], frame[2]}, {p0[0], p0[1], p0[2]}, 1e-12);
            Eigen::Matrix3d ori;
            // Eigen places the three vectors side by side, so they become the columns of ori.
            ori << columns[method][0], columns[method][1], columns[method][2];
            const Eigen::Matrix3d r = rotationOfPose(frame);
            if (method % 2 == 0) {
                expectMatrixNear(r, ori, 1e-9);
            } else {
                // Left-handed axes: the nearest proper rotation, one reflection away.
                const Eigen::Matrix3d reflection = ori.transpose() * r;
                // The product of a left-handed and a right-handed orthogonal matrix has
                // determinant -1. A plain mirror has the eigenvalues 1, 1 and -1, hence the trace
                // of 1.
                EXPECT_NEAR(reflection.trace(), 1.0, 1e-9);
                // The trace alone is a weak check: with an extra turn t it is 2 cos(t) - 1, so t
                // near 3e-5 still passes at 1e-9. The asymmetry grows in proportion to t and shows
                // such a turn.
                expectMatrixNear(reflection, reflection.transpose(), 1e-9);
            }
        }
        // Y of method 0 points to the side of p2.
        Vec frame;
        ASSERT_TRUE(rm::calibrateCoordinate(points, 0, frame));
        // The transpose is the inverse rotation, so this reads p2 in the axes of the new frame.
        // Its Y value must be positive, which rules out a frame turned half way round X.
        EXPECT_GT((rotationOfPose(frame).transpose() * (p2 - p0))[1], 0.0);
    }
}

TEST(RobotMathCalibrateCoordinate, FailuresLeaveTheFrameUntouched)
{
    // The text in what is printed on failure, since the loop below runs the cases without a trace.
    struct Case { const char *what; std::vector<Vec> points; int method; };
    const Case cases[] = {
        {"two points", {point(0, 0, 0), point(1, 0, 0)}, 0},
        {"four points", {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)}, 0},
        {"short pose", {point(0, 0, 0), {1, 0, 0}, point(0, 1, 0)}, 0},
        {"p1 on p0", {point(1, 1, 1), point(1, 1, 1), point(0, 1, 0)}, 0},
        {"p2 on p0", {point(1, 1, 1), point(2, 1, 1), point(1, 1, 1)}, 0},
        {"collinear", {point(0, 0, 0), point(1, 0, 0), point(3, 0, 0)}, 0},
        {"method 6", {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)}, 6},
        {"method -1", {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)}, -1},
    };
    for (const Case &c : cases) {
        // Three nines cannot be mistaken for a frame: clearing, resizing or partly filling the
        // output before the input is rejected would fail the comparison.
        Vec frame{9, 9, 9};
        EXPECT_FALSE(rm::calibrateCoordinate(c.points, c.method, frame)) << c.what;
        EXPECT_EQ(frame, (Vec{9, 9, 9})) << c.what;
    }
    // Nearly collinear but not exactly: still a frame.
    Vec frame;
    // Here the cross product of the two edges has length 1e-9, still enough to fix a plane. Only
    // success is asserted, not the axes.
    EXPECT_TRUE(rm::calibrateCoordinate({point(0, 0, 0), point(1, 0, 0), point(2, 1e-9, 0)}, 0, frame));
}

TEST(RobotMathTaskFrame, Examples)
{
    const Vec identity(6, 0.0);
    // Type 1 turns Y onto the direction, whatever its length. With Y on the old Z and X kept, Z
    // becomes X x Y = -Y, which is a roll of pi/2.
    expectVecNear(rm::getTaskFrame(identity, {0, 0, 5}, 1), {0, 0, 0, kPi / 2, 0, 0}, 1e-12);
    // X vanishes under the projection: the frame is built from Z instead.
    expectVecNear(rm::getTaskFrame(identity, {1, 0, 0}, 1), {0, 0, 0, 0, 0, -kPi / 2}, 1e-12);
    const Vec pose{1, 2, 3, 0.4, 0.5, 0.6};
    const Eigen::Vector3d z = rotationOfPose(pose).col(2);
    // Type 2 needs a plane through Z and the direction. A direction parallel to Z, even an
    // opposite one, spans none, and the pose comes back unchanged, hence the exact comparison.
    EXPECT_EQ(rm::getTaskFrame(pose, -2.0 * z, 2), pose);
    // Types other than 1 and 2 are answered with an empty vector, so a caller has to check the
    // size before indexing.
    EXPECT_TRUE(rm::getTaskFrame(pose, {1, 0, 0}, 3).empty());
    EXPECT_TRUE(rm::getTaskFrame(pose, {1, 0, 0}, 0).empty());
}

TEST(RobotMathTaskFrame, AxesFollowTheDirection)
{
    Random rnd;
    for (int i = 0; i < 50; ++i) {
        const Vec pose = rnd.pose();
        // Left unnormalised on purpose of the check: the frame must depend on where the vector
        // points, not on how long it is.
        const Eigen::Vector3d dir = rnd.vector(3);
        const Eigen::Matrix3d old = rotationOfPose(pose);

        const Vec f1 = rm::getTaskFrame(pose, dir, 1);
        const Eigen::Matrix3d r1 = rotationOfPose(f1);
        expectVecNear({f1[0], f1[1], f1[2]}, {pose[0], pose[1], pose[2]}, 1e-12);
        // The casts turn column expressions into plain vectors, so that the matrix helper can
        // subtract and print them.
        expectMatrixNear(Eigen::Vector3d(r1.col(1)), Eigen::Vector3d(dir.normalized()), 1e-9);
        // X is the old X with its component along the direction removed.
        const Eigen::Vector3d xExpected = (old.col(0) - old.col(0).dot(dir.normalized()) * dir.normalized()).normalized();
        expectMatrixNear(Eigen::Vector3d(r1.col(0)), Eigen::Vector3d(xExpected), 1e-9);

        // Type 2 keeps Z and turns the frame about it, in contrast to type 1, which gives up the
        // old Z to put Y on the direction.
        const Vec f2 = rm::getTaskFrame(pose, dir, 2);
        const Eigen::Matrix3d r2 = rotationOfPose(f2);
        expectMatrixNear(Eigen::Vector3d(r2.col(2)), Eigen::Vector3d(old.col(2)), 1e-9);
        EXPECT_NEAR(r2.col(1).dot(dir), 0.0, 1e-9);  // X turned into the plane of Z and the direction
        // Y perpendicular to the direction leaves two frames half a turn apart. The positive sign
        // selects the one whose X faces the direction.
        EXPECT_GT(r2.col(0).dot(dir), 0.0);
    }
}

// dh rows: alpha, a, d, theta offset.
using Table = std::vector<std::vector<double>>;

// Published modified-DH table of a six-joint arm with a shoulder offset and
// a spherical wrist (lengths in metres).
constexpr double kA2 = 0.4318, kA3 = 0.0203, kD3 = 0.1500, kD4 = 0.4318;
// Rows are parameters and columns are joints, so dh[r][i] is parameter r of joint i. Column 3, for
// example, reads alpha -pi/2, a 0.0203, d 0.4318 and offset 0.
const Table kSixJoint = {
    {0, -kPi / 2, 0, -kPi / 2, kPi / 2, -kPi / 2},
    {0, 0, kA2, kA3, 0, 0},
    {0, 0, kD3, kD4, 0, 0},
    {0, 0, 0, 0, 0, 0},
};

// Multiplies the link transforms of joints 0 to last, both included. In each link alpha and a come
// before the joint's own d and theta, and this order must not change. One translation can hold a
// and d because a runs along X, which the alpha turn leaves in place. There is no bounds check:
// last must be a valid column and a valid index of q.
Eigen::Isometry3d directProduct(const Table &dh, const Vec &q, int last)
{
    Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
    for (int i = 0; i <= last; ++i)
        t = t * Eigen::AngleAxisd(dh[0][i], Eigen::Vector3d::UnitX()) * Eigen::Translation3d(dh[1][i], 0, dh[2][i]) *
            Eigen::AngleAxisd(dh[3][i] + q[i], Eigen::Vector3d::UnitZ());
    return t;
}

TEST(RobotMathForwardKinematics, PlanarArmMatchesClosedForm)
{
    const double l1 = 0.5, l2 = 0.3, l3 = 0.1;
    // A link length stands in the column of the joint after it: l1 belongs to joint 1 and l2 to
    // joint 2. No column is left for l3, so it is passed as the tool's X offset.
    const Table dh = {{0, 0, 0}, {0, l1, l2}, {0, 0, 0}, {0, 0, 0}};
    Random rnd;
    for (int i = 0; i < 50; ++i) {
        const Vec q{rnd.uniform(-3, 3), rnd.uniform(-3, 3), rnd.uniform(-3, 3)};
        Vec pose;
        // Index -1 asks for the last joint with the tool applied, and the empty table means no
        // compensation.
        ASSERT_EQ(rm::forwardKinematicsDh(pose, q, {l3, 0, 0, 0, 0, 0}, dh, {}, -1), 0);
        // In a plane the joint angles simply add up, so these are the headings of the three links.
        const double s1 = q[0], s12 = q[0] + q[1], s123 = s12 + q[2];
        EXPECT_NEAR(pose[0], l1 * std::cos(s1) + l2 * std::cos(s12) + l3 * std::cos(s123), 1e-12);
        EXPECT_NEAR(pose[1], l1 * std::sin(s1) + l2 * std::sin(s12) + l3 * std::sin(s123), 1e-12);
        EXPECT_NEAR(pose[2], 0.0, 1e-12);
        // The sum can reach 9 rad while yaw is wrapped: 9 comes back as about 2.717. The remainder
        // removes whole turns before the comparison.
        EXPECT_NEAR(std::remainder(pose[5] - s123, 2 * kPi), 0.0, 1e-9);
        EXPECT_NEAR(pose[3], 0.0, 1e-9);
        EXPECT_NEAR(pose[4], 0.0, 1e-9);
    }
}

TEST(RobotMathForwardKinematics, SixJointTableMatchesDirectProduct)
{
    Random rnd;
    const Vec tool{0.01, -0.02, 0.15, 0.1, 0.2, 0.3};
    for (int i = 0; i < 30; ++i) {
        Vec q(6);
        for (double &v : q)
            v = rnd.uniform(-kPi, kPi);
        // With an index from 0 up the result is the bare joint frame. The non-zero tool is passed
        // all the same, so applying it by mistake would show.
        for (int index = 0; index < 6; ++index) {
            Vec pose;
            ASSERT_EQ(rm::forwardKinematicsDh(pose, q, tool, kSixJoint, {}, index), 0);
            expectMatrixNear(refTransform(pose).matrix(), directProduct(kSixJoint, q, index).matrix(), 1e-9);
        }
        Vec flange, withTool;
        ASSERT_EQ(rm::forwardKinematicsDh(flange, q, Vec(6, 0.0), kSixJoint, {}, -1), 0);
        ASSERT_EQ(rm::forwardKinematicsDh(withTool, q, tool, kSixJoint, {}, -1), 0);
        // The tool is multiplied on the right, so its offset is measured in the axes of the last
        // joint.
        expectMatrixNear(refTransform(withTool).matrix(), (directProduct(kSixJoint, q, 5) * refTransform(tool)).matrix(), 1e-9);

        // Textbook closed form of the wrist centre of this arm.
        const double c1 = std::cos(q[0]), s1 = std::sin(q[0]), c2 = std::cos(q[1]), s2 = std::sin(q[1]);
        // Joints 1 and 2 have parallel axes, as alpha is 0 between them, so their angles enter as
        // a sum.
        const double c23 = std::cos(q[1] + q[2]), s23 = std::sin(q[1] + q[2]);
        // Signed distance from the base axis within the arm's plane; kD3 then shifts the point
        // sideways. The last three angles are absent because columns 4 and 5 have no a or d.
        const double reach = kA2 * c2 + kA3 * c23 - kD4 * s23;
        expectVecNear({flange[0], flange[1], flange[2]},
                      {c1 * reach - kD3 * s1, s1 * reach + kD3 * c1, -kA3 * s23 - kA2 * s2 - kD4 * c23}, 1e-12);
    }
}

TEST(RobotMathForwardKinematics, CompensationAddsToTheTable)
{
    // Each of the four rows has a non-zero entry, so leaving out the compensation of one parameter
    // would change the pose.
    const Table comp = {{0.001, -0.002, 0.0, 0.003, 0.0, 0.001},
                        {0.0005, 0.0, -0.001, 0.0, 0.0, 0.0},
                        {0.0, 0.002, 0.0, 0.0, -0.001, 0.0},
                        {0.01, -0.01, 0.0, 0.002, 0.0, 0.0}};
    Table summed = kSixJoint;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            summed[r][c] += comp[r][c];
    const Vec q{0.1, -0.5, 0.9, 0.2, -1.0, 2.0};
    Vec compensated, reference;
    ASSERT_EQ(rm::forwardKinematicsDh(compensated, q, Vec(6, 0.0), kSixJoint, comp, -1), 0);
    ASSERT_EQ(rm::forwardKinematicsDh(reference, q, Vec(6, 0.0), summed, {}, -1), 0);
    expectVecNear(compensated, reference, 1e-12);
    // The check before this one compares the function with itself. This one ties the result to the
    // independent product, so an error common to both calls cannot hide.
    expectMatrixNear(refTransform(compensated).matrix(), directProduct(summed, q, 5).matrix(), 1e-9);
}

TEST(RobotMathForwardKinematics, ResultCodesAndSmallCases)
{
    const Table one = {{0}, {1}, {0}, {0}};
    Vec pose;
    // The link length 1 is applied before the joint turns, so the origin stays at (1, 0, 0) while
    // yaw becomes pi/2. The empty tool does no harm because index 0 does not use it.
    ASSERT_EQ(rm::forwardKinematicsDh(pose, {kPi / 2}, {}, one, {}, 0), 0);
    expectVecNear(pose, {1, 0, 0, 0, 0, kPi / 2}, 1e-12);

    const Table zeros(4, Vec(2, 0.0));
    const Vec tool{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    // Indexes 1 and -1 both end at the last of two joints. With an all-zero table the first gives
    // the zero pose and the second gives the tool itself.
    ASSERT_EQ(rm::forwardKinematicsDh(pose, {0, 0}, tool, zeros, {}, 1), 0);
    EXPECT_EQ(pose, Vec(6, 0.0));
    ASSERT_EQ(rm::forwardKinematicsDh(pose, {0, 0}, tool, zeros, {}, -1), 0);
    expectVecNear(pose, tool, 1e-12);
    // A tool of the wrong length turns the result into zeros; the call still succeeds.
    ASSERT_EQ(rm::forwardKinematicsDh(pose, {0.3, 0.4}, {1, 2}, zeros, {}, -1), 0);
    EXPECT_EQ(pose, Vec(6, 0.0));

    // Codes expected below: -1 for empty q or dh, -2 for a table without four rows or with rows
    // too short for the joint asked for, and -4 for an index outside -1 to n - 1, n being the size
    // of q.
    struct Case { const char *what; Vec q; Table dh; Table comp; int index; int code; };
    const Case cases[] = {
        {"empty q", {}, zeros, {}, -1, -1},
        {"empty dh", {0, 0}, {}, {}, -1, -1},
        {"three dh rows", {0, 0}, Table(3, Vec(2, 0.0)), {}, -1, -2},
        {"three comp rows", {0, 0}, zeros, Table(3, Vec(2, 0.0)), -1, -2},
        {"index n", {0, 0}, zeros, {}, 2, -4},
        {"index -2", {0, 0}, zeros, {}, -2, -4},
        {"dh rows too short", {0, 0, 0}, zeros, {}, -1, -2},
        {"comp rows too short", {0, 0}, zeros, Table(4, Vec(1, 0.0)), 1, -2},
    };
    for (const Case &c : cases) {
        // One value of 7 serves as a marker: a rejected call must leave both the length and the
        // content of the output alone.
        Vec untouched{7};
        EXPECT_EQ(rm::forwardKinematicsDh(untouched, c.q, tool, c.dh, c.comp, c.index), c.code) << c.what;
        EXPECT_EQ(untouched, Vec{7}) << c.what;
    }
    // Short rows are fine when they reach the last joint asked for.
    EXPECT_EQ(rm::forwardKinematicsDh(pose, {0, 0, 0}, tool, zeros, {}, 1), 0);
}

// Reduces a path to its X values. That is enough for the cases below, whose line runs along X.
std::vector<double> xs(const rm::Path &path)
{
    std::vector<double> out;
    for (const Vec &p : path)
        out.push_back(p[0]);
    return out;
}

TEST(RobotMathInterpolateLine, SamplesAtTheStepAndEndsAtTheEnd)
{
    const Vec a{0, 0, 0, 0, 0, 0}, b{10, 0, 0, 0, 0, 0};
    struct Case { double startOffset, endOffset, step; Vec x; };
    // Samples lie at startOffset plus whole steps while short of L - endOffset, and that end is
    // then added once. With offsets 1 and 2 and step 3 on L = 10 this gives 1, 4, 7 and then 8.
    const Case cases[] = {
        {0, 0, 2.5, {0, 2.5, 5, 7.5, 10}},
        {0, 0, 3, {0, 3, 6, 9, 10}},
        {1, 2, 3, {1, 4, 7, 8}},
        {8, 2, 1, {8}},   // offsets meet: one pose at L - endOffset
        {9, 2, 1, {8}},
        {9, 2, 0, {8}},   // the step is never used then
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.startOffset << " " << c.endOffset << " " << c.step);
        expectVecNear(xs(rm::interpolateLine(a, c.startOffset, b, c.endOffset, c.step)), c.x, 1e-12);
    }
}

TEST(RobotMathInterpolateLine, OrientationIsSlerped)
{
    const Vec a{0, 0, 0, 0.1, 0.2, 0.3}, b{1, 2, 2, -0.5, 0.4, 2.0};
    const rm::Path path = rm::interpolateLine(a, 0, b, 0, 0.5);
    // The offset (1, 2, 2) has length 3, so a step of 0.5 gives six intervals and seven poses.
    ASSERT_EQ(path.size(), 7u);  // L = 3
    const Eigen::Quaterniond qa(rotationOfPose(a)), qb(rotationOfPose(b));
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Travelled distance over L, used for position and orientation alike. The upper limit
        // keeps rounding from pushing it outside the range slerp expects.
        const double f = std::min(1.0, 0.5 * static_cast<double>(i) / 3.0);
        expectVecNear({path[i][0], path[i][1], path[i][2]}, {f, 2 * f, 2 * f}, 1e-12);
        expectMatrixNear(rotationOfPose(path[i]), qa.slerp(f, qb).toRotationMatrix(), 1e-9);
        expectRpyInRange(path[i]);
    }
}

TEST(RobotMathInterpolateLine, BadInputEndsWithoutLooping)
{
    const Vec a{0, 0, 0, 0, 0, 0}, b{10, 0, 0, 0.1, 0, 0};
    // Poses must have exactly six values: the short start here and the seven-value end below it
    // are both refused.
    EXPECT_TRUE(rm::interpolateLine({0, 0, 0}, 0, b, 0, 1).empty());
    EXPECT_TRUE(rm::interpolateLine(a, 0, {1, 2, 3, 4, 5, 6, 7}, 0, 1).empty());
    // A step that never advances gives no path instead of running forever.
    for (double step : {0.0, -1.0, std::nan("")})
        EXPECT_TRUE(rm::interpolateLine(a, 0, b, 0, step).empty()) << step;
    // ... nor one too small to move the running distance.
    EXPECT_TRUE(rm::interpolateLine(a, 1e20, b, -2e20, 1.0).empty());
    // No length: the end pose alone.
    const rm::Path still = rm::interpolateLine({1, 1, 1, 0, 0, 0}, 0, {1, 1, 1, 0, 0, 0.5}, 0, 0.0);
    // A step of 0 is accepted here because a line without length takes no steps. The one pose
    // carries the end's yaw of 0.5, not the start's 0.
    ASSERT_EQ(still.size(), 1u);
    expectVecNear(still[0], {1, 1, 1, 0, 0, 0.5}, 1e-12);
}

}  // namespace
