#pragma once

#include "platform/system/Clock.h"
#include "platform/system/Text.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The stopwatch total and the instant up to which it has counted, on the
// step-free clock: a measurement is a true interval whatever happens to the
// wall clock meanwhile. Whether it counts is the text of the counting flag
// label, not a value here.
struct StopwatchState {
    double ElapsedHundredths = 0;
    platform::StepFreeTime LastTickTime{};
};

inline constexpr double SpeedOfSound = 340.29205; // metres per second

// Plain character arrays: constant from the start, so that the main window's
// design table, built before any other initialisation, can point at them.
inline constexpr char ReadyCaption[] = "Click when &Lightning Flashes";
inline constexpr char TimingCaption[] = "Click When &Thunder Rolls";
inline constexpr char ResultCaption[] = "&Reset for Next Lighting Measurement";
inline constexpr char CountingFlag[] = "GO";
inline constexpr char StoppedFlag[] = "STOP";
inline constexpr char NoDistance[] = " 0";
inline constexpr char ReadyHint[] =
    "Multi-function button to Start / Stop / Resume the Stop Watch.";
inline constexpr char TimingHint[] = "Click When Thunder Rolls";
inline constexpr char ResultHint[] = "Reset for Next Lighting Measurement";

struct MeasurementControls {
    QPushButton& Start_Stop_Resume_Button;
    QLabel& Control_Label;
    QLineEdit& Storm_Distance_Kilometers_Edit;
    QLineEdit& Last_Storm_Distance_Kilometers_Edit;
    QLineEdit& Storm_Move_Direction_Edit;
};

double StormDistanceKilometers(double elapsedHundredths);
platform::Text DistanceText(double kilometers);

// One click of the measurement button: start, stop or reset, chosen by the
// button's caption.
void Start_Stop_Resume_ButtonClick(const MeasurementControls& controls, StopwatchState& state);
