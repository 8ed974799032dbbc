// SPDX-License-Identifier: MIT
// console_demo: prints a constant in a wide field, reports on one tested
// integer read and echoes two more integers.

#include <iomanip>
#include <iostream>

// The message goes out on fail only; a number ending at the end of the input
// sets eof without fail and is reported by neither line.
void report_first(int a)
{
    if (std::cin.fail())
        std::cerr << "nebyla nactena promenna" << std::endl;
    else if (std::cin.good())
        std::cout << "Byla nactena hodnota do promenne a = " << a << std::endl;
}

// finish -- the exit code of a run, unless its output could not be written
int finish(int code)
{
    std::cout.flush();
    if (std::cout)
        return code;
    std::cerr << "Output could not be written" << std::endl;
    return 1;
}

int main()
{
    double pi = 3.141592;
    std::cout << "Hello kdx!" << std::endl;
    std::cout << "Hodnota pi = " << std::setw(20) << pi << std::endl;

    // A read that stores nothing leaves these at 0.
    int a = 0;
    int b = 0;
    int c = 0;
    std::cin >> a;
    report_first(a);
    std::cin >> b >> c;
    std::cout << "nactene hodnoty: " << b << ", " << c << std::endl;
    return finish(0);
}
