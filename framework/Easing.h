// Easing curves: map a normalised time p (normally 0..1) to a progress value. Exported with C
// linkage so hosts can pass them around as plain function pointers.
#pragma once

extern "C" {

typedef double (*EasingFunction)(double p);

double LinearInterpolation(double p);
double QuadraticEaseIn(double p);
double QuadraticEaseOut(double p);
double QuadraticEaseInOut(double p);
double CubicEaseIn(double p);
double CubicEaseOut(double p);
double CubicEaseInOut(double p);
double QuarticEaseIn(double p);
double QuarticEaseOut(double p);
double QuarticEaseInOut(double p);
double QuinticEaseIn(double p);
double QuinticEaseOut(double p);
double QuinticEaseInOut(double p);
double SineEaseIn(double p);
double SineEaseOut(double p);
double SineEaseInOut(double p);
double CircularEaseIn(double p);
double CircularEaseOut(double p);
double CircularEaseInOut(double p);
double ExponentialEaseIn(double p);
double ExponentialEaseOut(double p);
double ExponentialEaseInOut(double p);
double ElasticEaseIn(double p);
double ElasticEaseOut(double p);
double ElasticEaseInOut(double p);
double BackEaseIn(double p);
double BackEaseOut(double p);
double BackEaseInOut(double p);
double BounceEaseIn(double p);
double BounceEaseOut(double p);
double BounceEaseInOut(double p);
}
