# Sourced by the order checks: fills the associative array `allowed` with,
# for each folder of src/, the folders its library may use (itself and
# those it links), from the vellor_folder_library lines of $1/CMakeLists.txt.
declare -A allowed
folders=0
while read -r folder below; do
  allowed[$folder]="$folder $below"
  folders=$((folders + 1))
done < <(sed -n 's/^vellor_folder_library(\([^)]*\)).*/\1/p' "$1/CMakeLists.txt" 2>/dev/null)
if [ "$folders" -eq 0 ]; then
  echo "no vellor_folder_library lines in $1/CMakeLists.txt" >&2
  exit 2
fi
