// Kinematics and coordinate conversions against references computed here:
// forward kinematics from the DH parameters, the matrix-to-quaternion sign
// table, user frames, tool calibration and the frame conversions.

#include <array>
#include <cmath>
#include <cstring>

#include "legacy_fixture.h"
#include "zorv_sdk/math/robot_math.h"

namespace {

using namespace legacy_test;
using kovo::common_interface::ZorvException;

// A small set of 4x4 matrix helpers rebuilds every pose independently of the library, and the
// tests compare the library's answers with it. Rotations are mostly compared as matrices, because
// a quaternion and its negative describe the same turn. Tests that need a controller log in
// through the fixture, and whatever the robot is to report at login must be set before that.
// Single failures are injected as one-off replies, after which the normal replies apply again.
// Output arguments carry marker values where a failed call must leave them untouched.
constexpr double kPi = kovo::robot_math::kPi;

// ---- An independent reference: 4x4 homogeneous matrices -------------------------

using M4 = std::array<std::array<double, 4>, 4>;

M4 identity()
{
    // The braces zero all sixteen elements, so only the diagonal remains to be set.
    M4 m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1.0;
    return m;
}

M4 mul(const M4 &a, const M4 &b)
{
    // Elements are summed in place, so the matrix has to start at zero. In a * b the right factor
    // acts on a point first, which is why the order of factors matters in every chain below.
    M4 m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                m[r][c] += a[r][k] * b[k][c];
    return m;
}

M4 rotX(double t)
{
    // Positive angles follow the right-hand rule: for pi/2 the y column becomes (0, 0, 1), so y
    // turns into z.
    M4 m = identity();
    m[1][1] = std::cos(t);
    m[1][2] = -std::sin(t);
    m[2][1] = std::sin(t);
    m[2][2] = std::cos(t);
    return m;
}

M4 rotZ(double t)
{
    // Here pi/2 turns x into y, as the first column becomes (0, 1, 0).
    M4 m = identity();
    m[0][0] = std::cos(t);
    m[0][1] = -std::sin(t);
    m[1][0] = std::sin(t);
    m[1][1] = std::cos(t);
    return m;
}

M4 translation(double x, double y, double z)
{
    // The shift sits in the last column, so it is added after any rotation held in the same
    // matrix.
    M4 m = identity();
    m[0][3] = x;
    m[1][3] = y;
    m[2][3] = z;
    return m;
}

// Rz(yaw) Ry(pitch) Rx(roll) with the position.
M4 poseMatrix(const std::vector<double> &p)
{
    // The vector is x, y, z, roll, pitch, yaw, the form in which poses and TCP offsets are passed
    // around in these tests.
    const double cr = std::cos(p[3]), sr = std::sin(p[3]), cp = std::cos(p[4]), sp = std::sin(p[4]),
                 cy = std::cos(p[5]), sy = std::sin(p[5]);
    M4 m = identity();
    const double r[3][3] = {{cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr},
                            {sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr},
                            {-sp, cp * sr, cp * cr}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
        m[i][3] = p[i];
    }
    return m;
}

// Modified DH: each joint Rx(alpha) Tx(a) Tz(d) Rz(theta + q).
M4 dhChain(const json &dh, const json &comp, const std::vector<double> &q, int joints)
{
    // Starting from the identity, each joint is multiplied on the right, so its transform is
    // expressed in the frame of the joint before it. Fewer joints give the pose of an intermediate
    // link; zero joints give the base itself.
    M4 t = identity();
    for (int i = 0; i < joints; ++i) {
        // The compensation is added to the nominal value entry by entry. A null object means no
        // compensation, and the check is needed because indexing a null value would not yield
        // numbers.
        const auto value = [&](const char *key) {
            return dh[key][i].get<double>() + (comp.is_null() ? 0.0 : comp[key][i].get<double>());
        };
        t = mul(t, mul(mul(rotX(value("alpha")), translation(value("a"), 0, 0)),
                       mul(translation(0, 0, value("d")), rotZ(value("theta") + q[i]))));
    }
    return t;
}

// The rotation matrix of a waypoint's quaternion, by the textbook formula.
M4 quaternionMatrix(const Ori &o)
{
    // The formula holds for unit quaternions only and does not normalise, so a result of the wrong
    // length shows up as a wrong matrix. For w = z = sqrt(0.5) the first row is (0, -1, 0).
    const double w = o.w, x = o.x, y = o.y, z = o.z;
    M4 m = identity();
    const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
    return m;
}

// Position and rotation are checked separately. Going through a matrix accepts either sign of the
// quaternion, which a comparison by component would not.
void expectPose(const wayPoint_S &w, const M4 &expected, double eps = 1e-9)
{
    EXPECT_NEAR(w.position.x, expected[0][3], eps);
    EXPECT_NEAR(w.position.y, expected[1][3], eps);
    EXPECT_NEAR(w.position.z, expected[2][3], eps);
    const M4 r = quaternionMatrix(w.orientation);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(r[i][j], expected[i][j], eps) << i << "," << j;
}

// Holds one set of robot parameters for the tests that need a real arm. Tests that call plain
// login() instead run against the identity robot, whose flange pose equals the six joint values,
// so their expected results can be read straight off the joint sets.
class LegacyKinematicsTest : public LegacyTest
{
protected:
    json dh = {{"alpha", {0.0, -kPi / 2, 0.1, kPi, -kPi / 2, kPi / 2}},
               {"a", {0.0, 0.05, 0.408, 0.376, 0.0, 0.0}},
               {"d", {0.122, 0.1215, 0.0, 0.0, 0.1025, 0.094}},
               {"theta", {kPi, -kPi / 2, 0.0, -kPi / 2, 0.0, 0.0}}};
    // Each of the four tables has at least one non-zero entry, so leaving out the compensation of
    // any one of them would shift the pose by far more than the 1e-9 allowed.
    json comp = {{"alpha", {0.0, 0.001, 0.0, 0.0, 0.0, 0.002}},
                 {"a", {0.0, 0.0, 0.002, 0.0, 0.0, 0.0}},
                 {"d", {0.0, 0.0, 0.0, 0.0, 0.001, 0.0}},
                 {"theta", {0.0, 0.0, 0.0, 0.003, 0.0, 0.0}}};
    // Has both a shift and a rotation, so applying it on the wrong side of the joint chain changes
    // the result.
    std::vector<double> tcp{0.01, 0.02, 0.15, 0.1, 0.0, 0.2};
    std::vector<double> q{0.3, -0.4, 1.1, 0.2, -0.7, 0.5};

    void loginWithKinematics()
    {
        json real = dh;
        real["a"][2] = 9.0;  // the real values are not the ones used
        // Three sets go in: real, nominal and compensation. With 9.0 instead of 0.408 in the
        // first, a pose built from it could not pass. This has to come before login(), since the
        // kinematics are computed from what was read then.
        controller->setKinematics(real, dh, comp);
        controller->setTcpOffset(tcp);
        login();
    }
};

TEST_F(LegacyKinematicsTest, ForwardKinematicsFromTheParametersOfTheLogin)
{
    loginWithKinematics();
    // Counted after the login, so the later comparison shows that none of the forward kinematics
    // calls sent a request.
    const size_t requests = controller->methods().size();
    wayPoint_S w{};
    // This form includes the compensation and copies the joint angles into the waypoint along with
    // the pose.
    EXPECT_EQ(service.robotServiceRobotFk(q.data(), 6, w), 0);
    EXPECT_EQ(vec(w.jointAngles), q);
    expectPose(w, dhChain(dh, comp, q, 6));

    // The second form: no compensation; count 0 adds the TCP offset.
    EXPECT_EQ(service.robotServiceRobotFk(q.data(), 6, true, 1.0, w), 0);
    expectPose(w, dhChain(dh, json(), q, 6));
    EXPECT_EQ(service.robotServiceRobotFk(q.data(), 0, false, 0.0, w), 0);
    expectPose(w, mul(dhChain(dh, json(), q, 6), poseMatrix(tcp)));
    // Count 3 stops after the third joint, and no TCP offset is added.
    EXPECT_EQ(service.robotServiceRobotFk(q.data(), 3, false, 0.0, w), 0);
    expectPose(w, dhChain(dh, json(), q, 3));
    EXPECT_EQ(controller->methods().size(), requests);  // computed locally

    wayPoint_S untouched{};
    untouched.position.x = 42;
    // The short form refuses 5 joints although the long form takes 3. For the long form 7 and -1
    // lie outside the range. The marker 42 shows that a refused call writes nothing.
    EXPECT_EQ(service.robotServiceRobotFk(q.data(), 5, untouched), 10002);
    EXPECT_EQ(service.robotServiceRobotFk(q.data(), 7, false, 0.0, untouched), 10002);
    EXPECT_EQ(service.robotServiceRobotFk(q.data(), -1, false, 0.0, untouched), 10002);
    EXPECT_EQ(service.robotServiceRobotFk(nullptr, 6, untouched), 10002);
    EXPECT_EQ(untouched.position.x, 42.0);

    // The current waypoint: the joint angles from the controller, the pose here.
    controller->setJoints(q);
    EXPECT_EQ(service.robotServiceGetCurrentWaypointInfo(w), 0);
    expectPose(w, dhChain(dh, comp, q, 6));
    controller->rpc().once(method("RobotState.getJointPositions"), RpcReply::withError(-32000, "x"));
    // The capture must start before the call, because the message is printed during it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.robotServiceGetCurrentWaypointInfo(w), 10006);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "get joint angle error!\n");
}

TEST(LegacyKinematics, WithoutParametersTheTablesAreZeros)
{
    ServiceInterface s;
    const std::vector<double> q{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    wayPoint_S w{};
    EXPECT_EQ(s.robotServiceRobotFk(q.data(), 6, w), 0);
    // With all tables zero every joint is just a turn about the same z axis at the origin. The
    // angles add up: 0.1 + 0.2 + 0.3 + 0.4 + 0.5 + 0.6 = 2.1.
    expectPose(w, rotZ(2.1));
}

TEST(LegacyKinematics, MatrixToQuaternionSignTable)
{
    ServiceInterface s;
    // Unit quaternions whose largest component is positive: w, x, y, z in turn,
    // with every sign pattern of the others.
    const std::array<double, 4> bases[] = {{0.8, 0.2, 0.4, 0.4}, {0.2, 0.8, 0.4, 0.4}, {0.4, 0.2, 0.8, 0.4},
                                           {0.4, 0.4, 0.2, 0.8}};
    for (int largest = 0; largest < 4; ++largest) {
        // Three bits choose the signs of the three smaller components, giving 8 patterns for each
        // largest one and 32 cases in all. The largest stays positive, which settles whether q or
        // -q is expected, since the components are compared directly.
        for (int signs = 0; signs < 8; ++signs) {
            std::array<double, 4> q = bases[largest];
            int bit = 0;
            for (int k = 0; k < 4; ++k) {
                if (k == largest)
                    continue;
                // The bit counter moves on only for components that are not skipped. With w
                // largest, pattern 5 (binary 101) negates x and z and leaves y.
                if (signs & (1 << bit++))
                    q[k] = -q[k];
            }
            // The squares already add up to 1, for example 0.64 + 0.04 + 0.16 + 0.16, so this only
            // removes rounding error.
            const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
            const Ori expected{q[0] / n, q[1] / n, q[2] / n, q[3] / n};
            const M4 m = quaternionMatrix(expected);
            const double flat[9] = {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
            Ori out{};
            EXPECT_EQ(s.robotServiceOriMatrixToQuaternion(flat, out), 0);
            EXPECT_NEAR(out.w, expected.w, 1e-12) << largest << "/" << signs;
            EXPECT_NEAR(out.x, expected.x, 1e-12) << largest << "/" << signs;
            EXPECT_NEAR(out.y, expected.y, 1e-12) << largest << "/" << signs;
            EXPECT_NEAR(out.z, expected.z, 1e-12) << largest << "/" << signs;
        }
    }

    // In the three half turns the trace is -1 and w is 0. A conversion that divided by w would
    // fail here, so these rows need the branches based on x, y and z.
    const struct
    {
        double m[9];
        Ori q;
    } exact[] = {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0}},
        {{1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 1, 0, 0}},  // pi about x
        {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 1, 0}},  // pi about y
        {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 0, 1}},  // pi about z
    };
    for (const auto &row : exact) {
        Ori out{};
        s.robotServiceOriMatrixToQuaternion(row.m, out);
        EXPECT_NEAR(out.w, row.q.w, 1e-15);
        EXPECT_NEAR(out.x, row.q.x, 1e-15);
        EXPECT_NEAR(out.y, row.q.y, 1e-15);
        EXPECT_NEAR(out.z, row.q.z, 1e-15);
    }

    // A matrix with a NaN: nothing written.
    const double bad[9] = {std::nan(""), 0, 0, 0, 1, 0, 0, 0, 1};
    Ori untouched{5, 5, 5, 5};
    // The result is still 0; the 5 left in w is what shows that nothing was stored.
    EXPECT_EQ(s.robotServiceOriMatrixToQuaternion(bad, untouched), 0);
    EXPECT_EQ(untouched.w, 5.0);
}

TEST(LegacyKinematics, OrientationAndPoseOperations)
{
    ServiceInterface s;
    // poseTrans(A, B) is B * A: A a pure translation, B a quarter turn about z.
    PositionAndQuaternion a{{1, 0, 0}, {1, 0, 0, 0}};
    PositionAndQuaternion b{{0, 0, 0}, {std::sqrt(0.5), 0, 0, std::sqrt(0.5)}};
    PositionAndQuaternion out{};
    // B turns A's position (1, 0, 0) into (0, 1, 0). The product A * B would have left it at (1,
    // 0, 0), so the position tells the two orders apart.
    EXPECT_EQ(s.poseTrans(a, b, out), 0);
    EXPECT_NEAR(out.position.x, 0.0, 1e-12);
    EXPECT_NEAR(out.position.y, 1.0, 1e-12);
    EXPECT_NEAR(out.orientation.z, std::sqrt(0.5), 1e-12);

    // The half angle 0.3 about y is a turn of 0.6, the pitch used for the reference matrix below.
    PositionAndQuaternion pose{{1, 2, 3}, {std::cos(0.3), 0, std::sin(0.3), 0}};
    EXPECT_EQ(s.poseInv(pose, out), 0);
    M4 inverse = quaternionMatrix(out.orientation);
    inverse[0][3] = out.position.x;
    inverse[1][3] = out.position.y;
    inverse[2][3] = out.position.z;
    const M4 back = mul(poseMatrix({1, 2, 3, 0, 0.6, 0}), inverse);  // 0.6 about y
    // The column index runs to 3, so the shift is checked too: the pose times its inverse must
    // cancel both rotation and position.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(back[i][j], identity()[i][j], 1e-12);

    // Tool orientations: flange * tool, and back with the inverse.
    const Ori toolInFlange{std::cos(0.25), std::sin(0.25), 0, 0};  // 0.5 about x
    const Ori flange{std::cos(0.35), 0, 0, std::sin(0.35)};         // 0.7 about z
    Ori tool{};
    EXPECT_EQ(ServiceInterface::endOrientation2ToolOrientation(toolInFlange, flange, tool), 0);
    // Turns about different axes do not commute, so this product would expose swapped factors.
    const M4 expectedTool = mul(rotZ(0.7), rotX(0.5));
    const M4 toolMatrix = quaternionMatrix(tool);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(toolMatrix[i][j], expectedTool[i][j], 1e-12);
    Ori flangeBack{};
    EXPECT_EQ(ServiceInterface::toolOrientation2EndOrientation(toolInFlange, tool, flangeBack), 0);
    // The sign of the returned quaternion is left open: w is compared by size, and z is flipped
    // whenever w is negative.
    EXPECT_NEAR(std::fabs(flangeBack.w), std::cos(0.35), 1e-12);
    EXPECT_NEAR(flangeBack.z * (flangeBack.w < 0 ? -1 : 1), std::sin(0.35), 1e-12);

    Pos end{};
    Ori endOri{};
    // The tool sits 0.1 along the flange's x axis. The flange is turned a quarter about z, so that
    // becomes 0.1 along the base's y, added to (1, 0, 0).
    EXPECT_EQ(s.baseToBaseAdditionalTool(Pos{1, 0, 0}, Ori{std::sqrt(0.5), 0, 0, std::sqrt(0.5)},
                                         ToolInEndDesc{{0.1, 0, 0}, {1, 0, 0, 0}}, end, endOri),
              0);
    EXPECT_NEAR(end.x, 1.0, 1e-12);
    EXPECT_NEAR(end.y, 0.1, 1e-12);
}

// Three sets whose flange positions (identity robot) span a frame turned a
// quarter about z, origin (1, 1, 0).
CoordCalibrateByJointAngleAndTool userFrame(int method = 0)
{
    CoordCalibrateByJointAngleAndTool c;
    // Initialising first makes the tool the identity, so a test that sets no tool gets the flange
    // positions themselves as taught points.
    ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(c);
    c.coordinateType = 2;
    c.calibrationMethod = method;
    const double sets[3][6] = {{1, 1, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}};
    // The joint sets are copied as one block, which relies on the member being three rows of six
    // doubles like the local array.
    std::memcpy(c.jointAngleSets, sets, sizeof(sets));
    return c;
}

TEST_F(LegacyKinematicsTest, UserFramesFromTaughtPoints)
{
    login();
    std::vector<double> frame;
    EXPECT_EQ(service.calculate_Feature_Poses(userFrame(), frame), 0);
    expectNear(frame, {1, 1, 0, 0, 0, kPi / 2}, 1e-12);
    // Methods with the same axes, and an unknown method as 0.
    for (const auto &pair : {std::make_pair(0, 3), std::make_pair(1, 4), std::make_pair(2, 5), std::make_pair(0, 9)}) {
        std::vector<double> a, b;
        EXPECT_EQ(service.calculate_Feature_Poses(userFrame(pair.first), a), 0);
        EXPECT_EQ(service.calculate_Feature_Poses(userFrame(pair.second), b), 0);
        expectNear(a, b, 1e-12);
    }
    // With a tool the taught points are the tool tip: 0.5 along the flange's
    // z, which points down here (the flanges turned half about x).
    auto withTool = userFrame();
    withTool.tool = ToolInEndDesc{{0, 0, 0.5}, {1, 0, 0, 0}};
    // On the identity robot the fourth joint value is the roll. All three tool tips drop by the
    // same 0.5, so the axes stay and only the origin's z changes.
    for (auto &set : withTool.jointAngleSets)
        set[3] = kPi;
    EXPECT_EQ(service.calculate_Feature_Poses(withTool, frame), 0);
    expectNear(frame, {1, 1, -0.5, 0, 0, kPi / 2}, 1e-12);

    // Base and end systems are no user frames: nothing is asked.
    const size_t requests = controller->methods().size();
    auto base = userFrame();
    base.coordinateType = 0;
    EXPECT_EQ(service.calculate_Feature_Poses(base, frame), 10002);
    base.coordinateType = 1;
    EXPECT_EQ(service.robotServiceCheckUserCoordinate(base), 10002);
    EXPECT_EQ(controller->methods().size(), requests);

    // Points on one line: no frame.
    auto line = userFrame();
    const double sets[3][6] = {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {2, 2, 2, 0, 0, 0}};
    std::memcpy(line.jointAngleSets, sets, sizeof(sets));
    // The directions to the second and third points are parallel, so their cross product is zero
    // and no plane is defined.
    EXPECT_EQ(service.robotServiceCheckUserCoordinate(line), 10015);
    // Two kinds of failure are kept apart: a reply that carries a non-zero code gives 10011, while
    // an RPC error gives 10008.
    controller->rpc().once(method("RobotAlgorithm.forwardKinematics"), kinematicsReply({}, 2));
    EXPECT_EQ(service.robotServiceCheckUserCoordinate(userFrame()), 10011);
    controller->rpc().once(method("RobotAlgorithm.forwardKinematics"), RpcReply::withError(-32000, "x"));
    EXPECT_EQ(service.robotServiceCheckUserCoordinate(userFrame()), 10008);

    // The calibration's three outputs.
    double baseOrigin[3], rotation[9], userOrigin[3] = {7, 7, 7};
    // The failing call comes first, while userOrigin still holds its markers; after the successful
    // call they would be gone.
    EXPECT_EQ(service.robotServiceUserCoordinateCalibration(line, baseOrigin, rotation, userOrigin), 10015);
    EXPECT_EQ(userOrigin[0], 7.0);
    EXPECT_EQ(service.robotServiceUserCoordinateCalibration(userFrame(), baseOrigin, rotation, userOrigin), 0);
    expectNear(vec(userOrigin, 3), {1, 1, 0}, 1e-12);
    expectNear(vec(baseOrigin, 3), {-1, 1, 0}, 1e-12);  // the base origin seen from the user frame
    // This is the rotation from base to user frame, the transpose of the frame's own. Applied to
    // the origin (1, 1, 0) it gives (1, -1, 0), and the negative of that is the base origin
    // checked above.
    expectNear(vec(rotation, 9), {0, 1, 0, -1, 0, 0, 0, 0, 1}, 1e-12);
}

TEST_F(LegacyKinematicsTest, ConversionsBetweenFrames)
{
    login();
    const Pos flange{2, 1, 0.5};
    const Ori flangeOri{1, 0, 0, 0};
    const ToolInEndDesc tool{{0, 0, 0.1}, {1, 0, 0, 0}};
    Pos p{};
    Ori o{};
    auto coord = userFrame();

    // Base: flange * tool.
    coord.coordinateType = 0;
    EXPECT_EQ(service.baseToUserCoordinate(flange, flangeOri, coord, tool, p, o), 0);
    expectNear({p.x, p.y, p.z}, {2, 1, 0.6}, 1e-12);
    EXPECT_EQ(service.userToBaseCoordinate(Pos{2, 1, 0.6}, flangeOri, coord, tool, p, o), 0);
    expectNear({p.x, p.y, p.z}, {2, 1, 0.5}, 1e-12);

    // User frame: origin (1, 1, 0), turned a quarter about z.
    coord.coordinateType = 2;
    // The tool tip is (2, 1, 0.6). Less the origin that is (1, 0, 0.6), and turning it back a
    // quarter gives (0, -1, 0.6).
    EXPECT_EQ(service.baseToUserCoordinate(flange, flangeOri, coord, tool, p, o), 0);
    expectNear({p.x, p.y, p.z}, {0, -1, 0.6}, 1e-12);
    EXPECT_NEAR(o.z, -std::sqrt(0.5), 1e-12);
    // The same variables serve as input and output, so the conversion has to work in place.
    // Undoing the tool as well brings back the flange.
    EXPECT_EQ(service.userToBaseCoordinate(p, o, coord, tool, p, o), 0);
    expectNear({p.x, p.y, p.z}, {2, 1, 0.5}, 1e-12);
    EXPECT_NEAR(o.w, 1.0, 1e-12);

    // End system: the tool itself when the record's tool is the identity, else
    // the identity; going back always gives the identity.
    coord.coordinateType = 1;
    EXPECT_EQ(service.baseToUserCoordinate(flange, flangeOri, coord, tool, p, o), 0);
    expectNear({p.x, p.y, p.z}, {0, 0, 0.1}, 1e-15);
    // A shift of 1.0 makes the record's tool differ from the identity, which switches to the other
    // case.
    coord.tool.position.x = 1.0;
    EXPECT_EQ(service.baseToUserCoordinate(flange, flangeOri, coord, tool, p, o), 0);
    expectNear({p.x, p.y, p.z}, {0, 0, 0}, 1e-15);
    // The point and orientation passed in have no influence here.
    EXPECT_EQ(service.userToBaseCoordinate(Pos{5, 5, 5}, Ori{0, 1, 0, 0}, coord, tool, p, o), 0);
    expectNear({p.x, p.y, p.z, o.w, o.x}, {0, 0, 0, 1, 0}, 1e-15);

    // Any other type: as the user frame (not one: 10002), or as the end system.
    coord.coordinateType = 3;
    EXPECT_EQ(service.baseToUserCoordinate(flange, flangeOri, coord, tool, p, o), 10002);
    EXPECT_EQ(service.userToBaseCoordinate(flange, flangeOri, coord, tool, p, o), 0);

    // A point of the user frame in the base frame, composed by the controller.
    Pos base{};
    // The quarter turn makes (0.5, 0, 0.25) into (0, 0.5, 0.25), and adding the origin (1, 1, 0)
    // gives (1, 1.5, 0.25).
    EXPECT_EQ(service.userCoordPointToBasePoint(Pos{0.5, 0, 0.25}, userFrame(), base), 0);
    expectNear({base.x, base.y, base.z}, {1, 1.5, 0.25}, 1e-12);
    const json composed = controller->calls("Math.poseTrans").back();
    expectNear(composed.at("pose_from_to").get<std::vector<double>>(), {0.5, 0, 0.25, kPi / 2, 0, 0}, 1e-15);
    controller->rpc().once(method("RobotAlgorithm.forwardKinematics"), kinematicsReply({}, 4));
    base = Pos{9, 9, 9};
    EXPECT_EQ(service.userCoordPointToBasePoint(Pos{0.5, 0, 0.25}, userFrame(), base), 10011);
    EXPECT_EQ(base.x, 9.0);
    // Failures of the kinematics come back as result codes, but an error in this final composition
    // reaches the caller as an exception, so callers must be ready for both.
    controller->rpc().once("Math.poseTrans", RpcReply::withError(-32000, "x"));
    EXPECT_THROW(service.userCoordPointToBasePoint(Pos{0.5, 0, 0.25}, userFrame(), base), ZorvException);
}

TEST_F(LegacyKinematicsTest, InverseKinematicsAllSolutions)
{
    login();
    // Five entries are there beforehand, so a size of 2 afterwards shows that the list is
    // replaced, not extended.
    std::vector<wayPoint_S> solutions(5);
    controller->rpc().once(method("RobotAlgorithm.inverseToolKinematicsAll"),
                           RpcReply::withResult(json::array({json::array({{1, 2, 3, 4, 5, 6}, {6, 5, 4}}), 3})));
    // The reply is a pair of solutions and code, and the code 3 is returned unchanged even though
    // solutions came with it.
    EXPECT_EQ(service.robotServiceRobotIk(Pos{0.1, 0.2, 0.3}, Ori{1, 0, 0, 0}, solutions), 3);
    ASSERT_EQ(solutions.size(), 2u);
    EXPECT_EQ(vec(solutions[0].jointAngles), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // A solution with only three values is filled up with zeros. The position is the requested
    // target, not one computed from the joints.
    EXPECT_EQ(vec(solutions[1].jointAngles), (std::vector<double>{6, 5, 4, 0, 0, 0}));
    EXPECT_EQ(solutions[1].position.z, 0.3);
    const json asked = calls("RobotAlgorithm.inverseToolKinematicsAll").back();
    expectNear(asked.at("pose").get<std::vector<double>>(), {0.1, 0.2, 0.3, 0, 0, 0}, 1e-15);

    controller->rpc().once(method("RobotAlgorithm.inverseToolKinematicsAll"), RpcReply::withError(-32000, "x"));
    // An RPC error leaves the earlier two solutions in place.
    EXPECT_EQ(service.robotServiceRobotIk(Pos{0.1, 0.2, 0.3}, Ori{1, 0, 0, 0}, solutions), 10008);
    EXPECT_EQ(solutions.size(), 2u);
}

TEST_F(LegacyKinematicsTest, ToolCalibrationByTheController)
{
    login();
    std::vector<wayPoint_S> taught(4);
    // Waypoint i lies at x = 0.1 * i with a pitch of 0.1 * i, so each pose can be recognised in
    // the request that is sent.
    for (int i = 0; i < 4; ++i) {
        taught[i].position = Pos{0.1 * i, 0, 0.5};
        ServiceInterface::RPYToQuaternion(Rpy{0, 0.1 * i, 0}, taught[i].orientation);
    }
    // Registered with on(), this reply serves both successful calibrations below, unlike the
    // one-off replies.
    controller->rpc().on("Math.tcpOffsetIdentify",
                         RpcReply::withResult(json::array({{0.01, 0.02, 0.3, 0, 0, kPi / 2}, 5})));
    ToolInEndDesc tool{};
    // The second part of the reply, 5, is passed through as the result. The yaw of pi/2 in the
    // first part becomes z = sin(pi/4).
    EXPECT_EQ(service.robotServiceToolCalibration(taught, 'a', tool), 5);
    EXPECT_EQ(tool.position.z, 0.3);
    EXPECT_NEAR(tool.orientation.z, std::sqrt(0.5), 1e-12);
    const auto poses = controller->calls("Math.tcpOffsetIdentify").back().at("poses");
    ASSERT_EQ(poses.size(), 4u);
    expectNear(poses[2].get<std::vector<double>>(), {0.2, 0, 0.5, 0, 0.2, 0}, 1e-12);
    // One conversion per taught waypoint, plus one for the resulting tool. The counts add up over
    // the test, so they must be read before the next calibration.
    EXPECT_EQ(controller->calls("Math.quaternionToRpy").size(), 4u);
    EXPECT_EQ(controller->calls("Math.rpyToQuaternion").size(), 1u);

    // Orientations paired with positions.
    std::vector<wayPoint_S> positions(taught.rbegin(), taught.rend());
    EXPECT_EQ(service.robotServiceToolCalibration(positions, taught, ToolKinematicsOriCalibrateDefault, tool), 5);
    const auto paired = controller->calls("Math.tcpOffsetIdentify").back().at("poses");
    expectNear(paired[0].get<std::vector<double>>(), {0.3, 0, 0.5, 0, 0, 0}, 1e-12);
    // Two positions cannot be paired with four orientations.
    EXPECT_EQ(service.robotServiceToolCalibration(std::vector<wayPoint_S>(2), taught,
                                                  ToolKinematicsOriCalibrateDefault, tool),
              10002);

    // Limits of the lists, and link failures: they reach the caller.
    EXPECT_THROW(service.robotServiceToolCalibration(std::vector<wayPoint_S>(33), 'a', tool), std::out_of_range);
    // Both lists have seven entries, so it is the length that is refused and not a mismatch. The
    // single-list form is tried with 33.
    EXPECT_THROW(service.robotServiceToolCalibration(std::vector<wayPoint_S>(7), std::vector<wayPoint_S>(7),
                                                     ToolKinematicsOriCalibrateDefault, tool),
                 std::out_of_range);
    // The first conversion already fails, and the exception passes through instead of becoming a
    // result code.
    controller->rpc().once("Math.quaternionToRpy", RpcReply::withError(-32000, "x"));
    EXPECT_THROW(service.robotServiceToolCalibration(taught, 'a', tool), ZorvException);
}

}  // namespace
