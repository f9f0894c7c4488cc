# The backend configurations a program is built through (sourced, never run):
# config_opts maps each name to its zqc options, all_configs lists them in
# order, and configs is what ZQC_CONFIGS (blank-separated names) leaves.
declare -A config_opts=(
    [gcc-linux]="-gen gcc -target linux"
    [gcc-linux-x86_64]="-gen gcc -target linux-x86_64"
    [gas-linux]="-gen gas -target linux"
    [gas-linux-sse]="-gen gas -target linux -fpu sse"
    [gas-linux-vec]="-gen gas -target linux -fpu sse -vec 2"
    [gas64-linux-x86_64]="-gen gas64 -target linux-x86_64"
    [llvm-linux]="-gen llvm -target linux"
    [llvm-linux-x86_64]="-gen llvm -target linux-x86_64"
    # gcc and llc optimise: what the C or IR we write leaves undefined, or a
    # rounding it leaves to the tools, shows here
    [gcc-linux-O2]="-gen gcc -target linux -O 2"
    [gcc-linux-x86_64-O2]="-gen gcc -target linux-x86_64 -O 2"
    [llvm-linux-O2]="-gen llvm -target linux -O 2"
    [llvm-linux-x86_64-O2]="-gen llvm -target linux-x86_64 -O 2"
)
all_configs="gcc-linux gcc-linux-x86_64 gas-linux gas-linux-sse gas-linux-vec gas64-linux-x86_64 llvm-linux llvm-linux-x86_64"
all_configs+=" gcc-linux-O2 gcc-linux-x86_64-O2 llvm-linux-O2 llvm-linux-x86_64-O2"
configs=${ZQC_CONFIGS:-$all_configs}
