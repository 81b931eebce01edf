#pragma once

// A drawn number stands for the text the program writes for it (NumberText) typed into a box:
// these give the numbers the box's rule then stores, without making the texts. Each equals the
// round trip through the texts exactly; a fast path decides on numbers and hands the rare case
// it cannot decide (a near-tie, a power of ten beyond the exact ones) to the characters.

namespace ombrelix::model {

// TextToNumber(NumberText(x)): x rounded to 15 significant digits and read back. x finite.
double WrittenAndRead(double x);
// TextToSingle(NumberText(x)): the single nearest to those 15 digits.
float WrittenAndReadSingle(double x);
// TextToSingle(ScientificText(x)): the single nearest to x rounded to 3 significant digits.
float ScientificSingle(double x);

} // namespace ombrelix::model
