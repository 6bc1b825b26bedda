DECODE(expresion, valor1, resultado1, valor2, resultado2, resultado_por_defecto)
