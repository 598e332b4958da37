#pragma once
// Every figure of the simulated robot, in one place. The user's guide lists
// them for teachers (docs/USER_GUIDE.md, "The simulator's robot"); change
// them together.
//
// Coordinates on the field: millimetres, x to the right and y down the
// field's picture, the origin at its top left. The robot's pose is the
// midpoint between its two wheels and its heading in degrees, clockwise
// from "up" on the picture (0 up, 90 right, 180 down, 270 left).
//
// Places on the robot are given in the robot's own frame: `ahead` millimetres
// in front of the wheel axle (negative behind it) and `right` millimetres to
// the right of the centre line (negative to the left).

namespace vok::sim::model {

// --- time ---------------------------------------------------------------------------
// The robot works in ticks of 10 ms.
inline constexpr int TICK_MS = 10;
inline constexpr double TICK_S = TICK_MS / 1000.0;
inline constexpr int TICKS_PER_SECOND = 1000 / TICK_MS;

// --- size -------------------------------------------------------------------------------
// A palm-sized two-wheeled robot: 110 mm long, 100 mm wide, wheels 40 mm
// across whose contact points are 80 mm apart.
inline constexpr double WHEEL_BASE_MM = 80.0;
inline constexpr double BODY_FRONT_MM = 60.0; // the bumper's front edge, ahead of the axle
inline constexpr double BODY_REAR_MM = 50.0;  // behind the axle
inline constexpr double BODY_HALF_WIDTH_MM = 50.0;

// --- speed ---------------------------------------------------------------------------------
// A wheel's speed grows with the speed nibble of the motor instruction:
// slow (2) 125 mm/s, medium (4) 250 mm/s, fast (6) 375 mm/s, with motor A on
// dry cells. The motor drives the wheel at once: the model has no run-up and
// no coasting.
inline constexpr double WHEEL_SPEED_PER_NIBBLE_MM_S = 62.5;
// The motor types of the robot settings page: A the standard gearing, B a
// slower and stronger one, C a faster one.
inline constexpr double MOTOR_A_FACTOR = 1.0;
inline constexpr double MOTOR_B_FACTOR = 0.8;
inline constexpr double MOTOR_C_FACTOR = 1.2;
// Rechargeable (NiMH) cells give 1.2 V against the 1.3 V that dry (alkaline)
// cells hold under load: the motors run a little slower.
inline constexpr double DRY_CELL_FACTOR = 1.0;
inline constexpr double RECHARGEABLE_FACTOR = 0.9;
// Straight-running trim, positions -6 ... +6: each step slows one wheel by
// 1 %. A negative position slows the left wheel (the robot bends to the
// left), a positive one the right wheel.
inline constexpr int TRIM_MIN = -6;
inline constexpr int TRIM_MAX = 6;
inline constexpr double TRIM_STEP = 0.01;

// --- touch sensors (ports 1 and 2) --------------------------------------------------
// The bumper is the front edge of the body, split in a right and a left
// half. A half is pressed when a wall or an obstacle is within this distance
// in front of it.
inline constexpr double TOUCH_TRAVEL_MM = 2.0;

// --- infrared distance sensors (ports 3 and 4 as 赤外線) -------------------------------
// At the front corners, looking ahead; they see a wall, an obstacle or the
// field's edge within reach, anywhere in a cone of ±10 degrees.
inline constexpr double IR_AHEAD_MM = 60.0;
inline constexpr double IR_SIDE_MM = 35.0;
inline constexpr double IR_REACH_MM = 150.0;
inline constexpr double IR_HALF_CONE_DEG = 10.0;

// --- line sensors (ports 3 and 4 as ライン) -------------------------------------------------
// Under the robot, in front of the wheels, 24 mm apart: on a 20 mm line both
// see white while the robot runs straight along its middle. A sensor sees
// the line when the floor's point under it is darker than half grey.
inline constexpr double LINE_AHEAD_MM = 45.0;
inline constexpr double LINE_SIDE_MM = 12.0;
inline constexpr int LINE_DARK_BELOW = 128; // grey level 0 (black) ... 255 (white)

// --- infrared receiver (port 5) ----------------------------------------------------
// On top, looking ahead: it sees a beacon within the beacon's reach, no more
// than 30 degrees off its heading, with no wall or obstacle in between.
inline constexpr double RECEIVER_AHEAD_MM = 40.0;
inline constexpr double RECEIVER_HALF_VIEW_DEG = 30.0;
inline constexpr double BEACON_DEFAULT_REACH_MM = 1000.0;

// --- light sensor (port 6) ------------------------------------------------------------------
// On top; bright inside a lit zone of the field.
inline constexpr double LIGHT_AHEAD_MM = 20.0;

} // namespace vok::sim::model
