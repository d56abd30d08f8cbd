#pragma once

// One visitor from several lambdas, for std::visit over a parameter's member.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Compilers without aggregate deduction (clang before 17) need the guide.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
